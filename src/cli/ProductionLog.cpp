#include "cli/ProductionLog.h"

#include <algorithm>

#include "cli/CliOptions.h"
#include "cli/Session.h"

namespace pendrel::cli {
namespace {

constexpr std::size_t kColumns = std::ranges::count(kProductionLogHeader, ',') + 1;

// A CSV field: a leading ' where a spreadsheet would see a formula, then quoted when it holds a
// separator, a quote or a line end.
std::string Field(const std::string& text)
{
    const bool formula = !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
    const std::string guarded = formula ? "'" + text : text;
    if (guarded.find_first_of(",\"\r\n") == std::string::npos) return guarded;
    std::string quoted = "\"";
    for (char c : guarded) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Where CSV text stands at its end: between records, or inside one (and inside which field, and
// inside its quotes or not). Read from the start of the file, as only that tells a line break in
// a quoted field from the end of a record.
class CsvEnd {
public:
    void Feed(std::string_view bytes)
    {
        for (const char c : bytes) {
            if (inQuotes_) {
                inQuotes_ = c != '"';  // a doubled quote opens again at once
                continue;
            }
            if (c == ',' || c == '\n') {
                fields_ = c == ',' ? fields_ + 1 : 1;
                fieldStart_ = true;
                fieldQuoted_ = false;
                recordStart_ = c == '\n';
                continue;
            }
            if (c == '"') {
                inQuotes_ = true;
                fieldQuoted_ = fieldQuoted_ || fieldStart_;
            }
            fieldStart_ = false;
            recordStart_ = false;
        }
    }

    // What ends the record that the text was cut inside, so that it has its `columns` fields and
    // `mark` says it is torn; empty when the text ends between records.
    [[nodiscard]] std::string Mend(const std::string& mark) const
    {
        if (recordStart_) return {};
        if (fields_ < kColumns)
            return (inQuotes_ ? "\"" : "") + std::string(kColumns - fields_, ',') + Field(mark) + "\n";
        // The message itself was cut: the mark goes at its end.
        if (inQuotes_) return " (" + Quoted(mark) + ")\"\n";
        if (fieldQuoted_) return "\n";  // its closing quote came: only the line end is missing
        if (fieldStart_) return Field(mark) + "\n";
        std::string bare = mark;
        std::erase_if(bare, [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
        return " (" + bare + ")\n";
    }

private:
    static std::string Quoted(const std::string& text)
    {
        std::string quoted;
        for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        return quoted;
    }

    bool recordStart_ = true;
    bool inQuotes_ = false;
    bool fieldStart_ = true;
    bool fieldQuoted_ = false;  // the field in work began with a quote
    std::size_t fields_ = 1;    // of the record in work, the one in work included
};

}  // namespace

std::string FormatRecordLine(const ProductionRecord& record)
{
    return Field(record.time) + "," + Field(record.serial) + "," + AddressText(record.bridgeAddress) + "," +
           (record.before ? BlockHex(*record.before) : std::string()) + "," + BlockHex(record.written) + "," +
           (record.verified ? "yes" : "no") + "," + Field(record.message) + "\n";
}

ProductionLog::ProductionLog(const std::filesystem::path& path, std::string tornMark) : file_(path)
{
    ok_ = file_.ok();
    if (!ok_) return;
    const std::string header = std::string(kProductionLogHeader) + "\n";
    std::string start;  // the first bytes, enough to tell a header that was cut short
    CsvEnd end;
    constexpr std::size_t kChunk = std::size_t{1} << 16;
    for (std::uint64_t at = 0;;) {
        const std::optional<std::string> chunk = file_.ReadAt(at, kChunk);
        if (!chunk) {
            ok_ = false;
            return;
        }
        if (chunk->empty()) break;
        if (at == 0) start = chunk->substr(0, header.size());
        end.Feed(*chunk);
        at += chunk->size();
    }
    if (start.size() < header.size() && header.starts_with(start))
        ok_ = file_.AppendDurably(header.substr(start.size()));  // a new file, or its header cut short
    else
        tornLineEnd_ = end.Mend(tornMark);
}

LogAppend ProductionLog::Append(const ProductionRecord& record)
{
    if (!ok_) return LogAppend::Failed;
    // Every write would go on succeeding into a file that nobody can open any more.
    if (!file_.StillAtPath()) return LogAppend::Gone;
    if (!file_.AppendDurably(tornLineEnd_ + FormatRecordLine(record))) {
        ok_ = false;  // a later line would join what this one left
        return LogAppend::Failed;
    }
    tornLineEnd_.clear();
    return LogAppend::Written;
}

}  // namespace pendrel::cli
