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
// a quoted field from the end of a record. A quote opens a quoted field only at the field's
// start; inside a field (12" panel) it is text, as CSV readers take it.
class CsvEnd {
public:
    void Feed(std::string_view bytes)
    {
        for (const char c : bytes) {
            if (inQuotes_) {
                closedQuote_ = c == '"';
                inQuotes_ = !closedQuote_;
                continue;
            }
            if (c == '"' && closedQuote_) {  // a doubled quote: the quoted field goes on
                inQuotes_ = true;
                closedQuote_ = false;
                continue;
            }
            closedQuote_ = false;
            if (c == ',' || c == '\n') {
                fields_ = c == ',' ? fields_ + 1 : 1;
                fieldStart_ = true;
                recordStart_ = c == '\n';
                continue;
            }
            inQuotes_ = c == '"' && fieldStart_;
            fieldStart_ = false;
            recordStart_ = false;
        }
    }

    // What ends the record that the text was cut inside, so that it has its `columns` fields and
    // `mark` says it is torn; empty when the text ends between records. A record with all its
    // fields and a message is whole: it only lacks its line end.
    [[nodiscard]] std::string Mend(const std::string& mark) const
    {
        if (recordStart_) return {};
        if (fields_ < kColumns)
            return (inQuotes_ ? "\"" : "") + std::string(kColumns - fields_, ',') + Field(mark) + "\n";
        // Cut inside its quoted message: the mark goes at its end.
        if (inQuotes_) return " (" + Quoted(mark) + ")\"\n";
        if (fieldStart_) return Field(mark) + "\n";  // cut right before its message
        return "\n";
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
    bool closedQuote_ = false;  // the last byte closed a quoted field, or was a doubled quote's first
    bool fieldStart_ = true;
    std::size_t fields_ = 1;    // of the record in work, the one in work included
};

}  // namespace

std::string FormatRecordLine(const ProductionRecord& record)
{
    return Field(record.time) + "," + Field(record.serial) + "," + AddressText(record.bridgeAddress) + "," +
           (record.before ? BlockHex(*record.before) : std::string()) + "," + BlockHex(record.written) + "," +
           (record.verified ? "yes" : "no") + "," + Field(record.message) + "\n";
}

ProductionLog::ProductionLog(const std::filesystem::path& path, std::string tornMark, DiskSync sync)
    : file_(path, std::move(sync))
{
    if (file_.busy()) state_ = LogOpen::Busy;
    if (!file_.ok()) return;
    const std::string header = std::string(kProductionLogHeader) + "\n";
    CsvEnd end;
    constexpr std::size_t kChunk = std::size_t{1} << 16;
    for (std::uint64_t at = 0;;) {
        const std::optional<std::string> chunk = file_.ReadAt(at, kChunk);
        if (!chunk) return;
        if (at == 0) {
            // The first bytes tell a log (or a new one whose header a crash cut short) from any
            // other file, which the line must not change.
            const std::string start = chunk->substr(0, header.size());
            if (start.size() < header.size() && header.starts_with(start)) {
                if (file_.AppendDurably(header.substr(start.size())) != Appended::Synced) return;
                break;
            }
            if (start != header) {
                state_ = LogOpen::NotALog;
                return;
            }
        }
        if (chunk->empty()) break;
        end.Feed(*chunk);
        at += chunk->size();
    }
    tornLineEnd_ = end.Mend(tornMark);
    state_ = LogOpen::Ok;
    ok_ = true;
}

LogAppend ProductionLog::Append(const ProductionRecord& record)
{
    if (!ok()) return LogAppend::Failed;
    // Every write would go on succeeding into a file that nobody can open any more.
    if (!file_.StillAtPath()) return LogAppend::Gone;
    const Appended appended = file_.AppendDurably(tornLineEnd_ + FormatRecordLine(record));
    // After a failure a later line would join what this one left, or stand after a record
    // that is not known to be there.
    ok_ = appended == Appended::Synced;
    if (appended == Appended::Failed) return LogAppend::Failed;
    tornLineEnd_.clear();
    if (appended == Appended::Unsynced) return LogAppend::Unsynced;
    // Replaced between the check and the write, the log took the record into a file that
    // nobody sees.
    if (!file_.StillAtPath()) {
        ok_ = false;
        return LogAppend::Gone;
    }
    return LogAppend::Written;
}

}  // namespace pendrel::cli
