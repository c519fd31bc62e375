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

class ProductionLog {
public:
    // Opens `path` to append; a new or empty file gets the header line first. A last line that a
    // crash left without its line end is ended (and an open quote closed) before the first new
    // record, so the two never merge.
    explicit ProductionLog(const std::filesystem::path& path);
    [[nodiscard]] bool ok() const { return ok_; }
    // Appends one line in one write and waits until it is on the disk; false when it did not get
    // there.
    [[nodiscard]] bool Append(const ProductionRecord& record);

private:
    RecordFile file_;
    bool ok_ = false;
    std::string tornLineEnd_;  // what ends a torn last line before the first record, or empty
};

}  // namespace pendrel::cli
