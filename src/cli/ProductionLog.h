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

// How the log was taken.
enum class LogOpen {
    Ok,
    Unwritable,  // cannot be opened, read or written
    Busy,        // another line (or program) holds it
    NotALog,     // a file that is not a production log; left untouched
};

// What became of a record.
enum class LogAppend {
    Written,   // on the disk
    Gone,      // the open file is no longer the log at its path: the record is not in the log
    Failed,    // the write failed; part of the line may be there
    Unsynced,  // written, but the disk did not confirm it: it may be there, not known to be safe
};

class ProductionLog {
public:
    // Opens `path` to append, and holds it against every other line. A new or empty file gets
    // the header line first, a header that a crash cut short is finished. Any other file must
    // begin with the header, or it is left untouched (NotALog): the line writes into its own
    // logs only. A last record that is whole but for its line end gets it. Any other last line
    // that a crash left unfinished is ended before the first new record, whatever it was cut
    // inside (a quoted line break too), so the two never merge: its fields are all there, the
    // ones it never got empty, and its message carries `tornMark`, so that it cannot pass for a
    // whole record. Fields are read as CSV readers read them: a quote opens a quoted field only
    // at its start, elsewhere it is text.
    ProductionLog(const std::filesystem::path& path, std::string tornMark, DiskSync sync = SyncToDisk);
    [[nodiscard]] LogOpen state() const { return state_; }
    [[nodiscard]] bool ok() const { return state_ == LogOpen::Ok && ok_; }
    // Appends one line in one write and waits until it is on the disk, once the open file is
    // checked to be still the log at its path, and checks that again after the write. After a
    // failure nothing more is written.
    [[nodiscard]] LogAppend Append(const ProductionRecord& record);

private:
    RecordFile file_;
    LogOpen state_ = LogOpen::Unwritable;
    bool ok_ = false;
    std::string tornLineEnd_;  // what ends a torn last line before the first record, or empty
};

}  // namespace pendrel::cli
