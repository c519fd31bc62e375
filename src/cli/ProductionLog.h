#pragma once
// The production record: one CSV line per bridge, appended and flushed at once.
//   time,dongle,bridge,before,written,verified,message
//   2026-12-15T23:59:01Z,PD0000042,0x20,3A0A45FF,340A4584,yes,Transfer settings successfully

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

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
    // Opens `path` to append; a new or empty file gets the header line first.
    explicit ProductionLog(const std::filesystem::path& path);
    [[nodiscard]] bool ok() const { return ok_; }
    // Appends and flushes one line; false when it did not reach the file.
    [[nodiscard]] bool Append(const ProductionRecord& record);

private:
    std::ofstream file_;
    bool ok_ = false;
};

}  // namespace pendrel::cli
