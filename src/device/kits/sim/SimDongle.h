#pragma once
// One simulated dongle as the host sees it through its reports: it takes the reports the program
// writes and gives the reply, if any, that the dongle sends back. The simulated kit (SimKit.h)
// keeps its dongles as these, and the USB gadget firmware (src/gadget) runs one behind a real
// /dev/hidgN, so the two answer the same reports byte for byte.
//
// Reports (bytes as in device/I2cReports.h)
//   - Taken only on the model's pipe (I2cReportPipe) and of its report length (I2cReportSize);
//     anything else is ignored. A model of length 0 takes nothing.
//   - 0x01 enable: with byte 1 = 1 the dongle drives the bus from then on. Models A, B, D and E
//     need it; until it comes, their I2C reports are answered with count 0. No reply.
//   - 0x02 write: byte 1 = 0xC0 + n; the n bytes from byte 2 on (address byte first) go on the bus.
//   - 0x03 read request: byte 1 = number of bytes to read, byte 2 = the address byte (bit 0 set).
//   - Any other report id: taken, no reply.
//   Each write or read request gets one reply of the full report length:
//     byte 0 = the request's report id, byte 1 = the number of bytes the bus moved (a write counts
//     its address byte, a read only the data bytes; 0 when no device answered), then for a read
//     the data from byte 2 on; the rest 0. A read request for 4 bytes from the bridge thus gets
//     03 04 d0 d1 d2 d3 00 00.
//
// Faults the dongle itself shows (SimFaults); the others happen between the program and the
// dongle and belong to whoever carries the reports:
//   no-reply, stalls  the dongle drives the bus but sends no reply.
//   reply-short       every reply is one byte short.
//   bad-count         a reply to a read request of more than 2 bytes gives byte 1 one less than
//                     the bus moved (probes still find the bridge; the block is invalid).
//   bridge-corrupts   on the bus (SimBus.h).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "device/kits/sim/SimBus.h"
#include "device/kits/sim/SimWorld.h"

namespace pendrel {

class SimDongle {
public:
    // The dongle `spec` on a bus of its own, shaped as `world` says.
    SimDongle(SimDongleSpec spec, const SimConfig& world);

    [[nodiscard]] const SimDongleSpec& Spec() const { return spec_; }
    [[nodiscard]] int Pipe() const;
    [[nodiscard]] int Length() const;
    // True when the dongle takes a report of `length` bytes on `pipe`.
    [[nodiscard]] bool Accepts(int pipe, int length) const;

    // Takes one report the program sent on `pipe`; returns the reply the dongle sends back, or
    // nothing when it sends none.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> Take(int pipe, std::span<const std::uint8_t> report);

    [[nodiscard]] const SimBus& Bus() const { return bus_; }
    SimBus& Bus() { return bus_; }

private:
    [[nodiscard]] std::vector<std::uint8_t> Transact(std::span<const std::uint8_t> report);

    SimDongleSpec spec_;
    SimFaults faults_;
    SimBus bus_;
    bool enabled_ = false;
};

}  // namespace pendrel
