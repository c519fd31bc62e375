/*
 * Turns host reports into bus transactions and replies. Take filters by pipe and length, handles
 * the enable report itself and passes write and read requests to Transact, which decodes them,
 * drives the bus and builds a full-length reply. The enable state persists between calls, so a
 * model that needs it must get that report before its bus moves.
 */
#include "device/kits/sim/SimDongle.h"

#include <algorithm>

#include "device/I2cReports.h"
#include "device/ProductIds.h"

namespace pendrel {

SimDongle::SimDongle(SimDongleSpec spec, const SimConfig& world)
    : spec_(std::move(spec)), faults_(world.faults),
      bus_(world.bridgeAddress, world.block, world.devices, world.faults.bridgeCorrupts, world.line, world.lineGap) {}

int SimDongle::Pipe() const { return I2cReportPipe(spec_.productId); }

int SimDongle::Length() const { return static_cast<int>(I2cReportSize(spec_.productId)); }

// The length > 0 test keeps a model of length 0 from taking empty reports, so Take can rely on
// report[0].
bool SimDongle::Accepts(int pipe, int length) const { return length > 0 && pipe == Pipe() && length == Length(); }

std::optional<std::vector<std::uint8_t>> SimDongle::Take(int pipe, std::span<const std::uint8_t> report) {
    if (!Accepts(pipe, static_cast<int>(report.size()))) return std::nullopt;
    const auto id = static_cast<ReportId>(report[0]);
    if (id == ReportId::I2cEnable) {
        // Any other byte 1, or none, turns the bus drive off again.
        enabled_ = report.size() > 1 && report[1] == kEnableOn;
        return std::nullopt;
    }
    if (id != ReportId::I2cWrite && id != ReportId::I2cReadRequest) return std::nullopt;
    // Runs before the fault checks, so a lost reply still leaves its effects on the bus, such as
    // changed registers.
    std::vector<std::uint8_t> reply = Transact(report);
    if (faults_.noReply || faults_.stalls) return std::nullopt;
    if (faults_.replyShort) reply.pop_back();
    return reply;
}

std::vector<std::uint8_t> SimDongle::Transact(std::span<const std::uint8_t> report) {
    const int length = static_cast<int>(report.size());
    const auto id = static_cast<ReportId>(report[0]);
    std::vector<std::uint8_t> reply(report.size(), 0);
    reply[0] = report[0];
    const bool busReady = !NeedsI2cEnable(spec_.productId) || enabled_;
    if (!busReady || length < 3) return reply;
    // Bytes after byte 1 that a report can carry, so a bad count never reaches past its end.
    const int room = length - 2;
    if (id == ReportId::I2cWrite) {
        const int count = std::min(report[1] & kWriteLengthMask, room);
        const bool wellFormed = (report[1] & kWriteLengthFlags) == kWriteLengthFlags && (report[2] & 1) == 0;
        if (wellFormed && count >= 1) {
            // For 02 C6 40 08 34 0A 45 84, count is 6, the address 0x40 >> 1 = 0x20, and five data
            // bytes follow from index 3; the bus returns 6.
            reply[1] = static_cast<std::uint8_t>(
                bus_.Write(static_cast<std::uint8_t>(report[2] >> 1), report.subspan(3, static_cast<std::size_t>(count - 1))));
        }
    } else {
        const int count = std::min<int>(report[1], room);
        if ((report[2] & 1) == 1 && count >= 1) {
            // The bus fills the reply in place; when nothing answers, these bytes stay 0.
            const std::span<std::uint8_t> data(reply.data() + 2, static_cast<std::size_t>(count));
            const int moved = bus_.Read(static_cast<std::uint8_t>(report[2] >> 1), data);
            reply[1] = static_cast<std::uint8_t>(moved);
            // Testing moved > 0 keeps a count of 0 from wrapping to 255.
            if (faults_.badCount && count > kProbeByteCount && moved > 0) --reply[1];
        }
    }
    return reply;
}

}  // namespace pendrel
