#include "cli/ProductionLog.h"

#include <algorithm>

#include "cli/CliOptions.h"
#include "cli/Session.h"

namespace pendrel::cli {
namespace {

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

}  // namespace

std::string FormatRecordLine(const ProductionRecord& record)
{
    return Field(record.time) + "," + Field(record.serial) + "," + AddressText(record.bridgeAddress) + "," +
           (record.before ? BlockHex(*record.before) : std::string()) + "," + BlockHex(record.written) + "," +
           (record.verified ? "yes" : "no") + "," + Field(record.message) + "\n";
}

ProductionLog::ProductionLog(const std::filesystem::path& path) : file_(path)
{
    ok_ = file_.ok();
    if (!ok_) return;
    // Enough to see the whole last line: a record is far shorter.
    constexpr std::size_t kLongestLine = 4096;
    const std::optional<std::string> tail = file_.Tail(kLongestLine);
    if (!tail) {
        ok_ = false;
    } else if (tail->empty()) {
        ok_ = file_.AppendDurably(std::string(kProductionLogHeader) + "\n");
    } else if (tail->back() != '\n') {
        // A line cut inside a quoted field would swallow the next record: close the quote too.
        const auto lineStart = tail->rfind('\n');
        const std::string_view torn = std::string_view(*tail).substr(lineStart == std::string::npos ? 0 : lineStart + 1);
        const bool openQuote = std::ranges::count(torn, '"') % 2 == 1;
        tornLineEnd_ = openQuote ? "\"\n" : "\n";
    }
}

bool ProductionLog::Append(const ProductionRecord& record)
{
    if (!file_.AppendDurably(tornLineEnd_ + FormatRecordLine(record))) return false;
    tornLineEnd_.clear();
    return true;
}

}  // namespace pendrel::cli
