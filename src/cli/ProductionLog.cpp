#include "cli/ProductionLog.h"

#include "cli/CliOptions.h"
#include "cli/Session.h"

namespace pendrel::cli {
namespace {

// A CSV field, quoted when it holds a separator, a quote or a line end.
std::string Field(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

std::string FormatRecordLine(const ProductionRecord& record)
{
    return Field(record.time) + "," + Field(record.serial) + "," + AddressText(record.bridgeAddress) + "," +
           (record.before ? BlockHex(*record.before) : std::string()) + "," + BlockHex(record.written) + "," +
           (record.verified ? "yes" : "no") + "," + Field(record.message) + "\n";
}

ProductionLog::ProductionLog(const std::filesystem::path& path)
{
    std::error_code ec;
    const bool fresh = !std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0;
    file_.open(path, std::ios::out | std::ios::app | std::ios::binary);
    ok_ = static_cast<bool>(file_);
    if (ok_ && fresh) {
        file_ << kProductionLogHeader << '\n' << std::flush;
        ok_ = static_cast<bool>(file_);
    }
}

bool ProductionLog::Append(const ProductionRecord& record)
{
    file_ << FormatRecordLine(record) << std::flush;
    return static_cast<bool>(file_);
}

}  // namespace pendrel::cli
