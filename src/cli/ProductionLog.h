#pragma once
// The production record: one CSV line per bridge, each written in one piece and on the disk
// before the next bridge starts.
//   time,dongle,bridge,before,written,verified,message
//   2026-12-15T23:59:01Z,PD0000042,0x20,3A0A45FF,340A4584,yes,Transfer settings successfully
// A field that a spreadsheet would take as a formula (it starts with =, +, -, @, a tab or a CR)
// gets a leading ' so that it stays text.

#include <filesystem>
#include <optional>
#include <string>

#include "cli/RecordFile.h"
#include "device/I2cTransport.h"

namespace pendrel::cli {

struct ProductionRecord {
    std::string time;
    std::string serial;
    int bridgeAddress = 0;              // 7-bit
    std::optional<BridgeBlock> before;  // empty when the bridge could not be read
    BridgeBlock written{};
    bool verified = false;
    std::string message;
};

inline constexpr std::string_view kProductionLogHeader = "time,dongle,bridge,before,written,verified,message";

// The record as a CSV line, newline included.
[[nodiscard]] std::string FormatRecordLine(const ProductionRecord& record);

// What became of a record.
enum class LogAppend {
    Written,  // on the disk
    Gone,     // not written: the open file is no longer the log at its path
    Failed,   // the write or the flush to the disk failed; part of the line may be there
};

class ProductionLog {
public:
    // Opens `path` to append; a new or empty file gets the header line first, a header that a
    // crash cut short is finished. Any other last line that a crash left unfinished is ended
    // before the first new record, whatever it was cut inside (a quoted line break too), so the
    // two never merge: its fields are all there, the ones it never got empty, and its message
    // carries `tornMark`, so that it cannot pass for a whole record.
    ProductionLog(const std::filesystem::path& path, std::string tornMark);
    [[nodiscard]] bool ok() const { return ok_; }
    // Appends one line in one write and waits until it is on the disk, once the open file is
    // checked to be still the log at its path. After a failure nothing more is written.
    [[nodiscard]] LogAppend Append(const ProductionRecord& record);

private:
    RecordFile file_;
    bool ok_ = false;
    std::string tornLineEnd_;  // what ends a torn last line before the first record, or empty
};

}  // namespace pendrel::cli
