#pragma once
// The commands a running gadget firmware takes on its control socket, one line each:
//   bridge-out       take the bridge off the bus
//   bridge-in [ADDR] put it back on, at its address or at ADDR (7-bit, decimal or 0x hex)
//   miss-ack         the bridge misses its next acknowledge, once
//   stall            send no reply from now on, also none for a report already taken, until resume
//   resume           reply again
//   state            every held state, one key=value a line:
//                      bridge=0x20|none  the address the bridge answers at now
//                      miss_ack=pending|none, stalled=0|1
//                      reports_in=N, reports_out=N   reports read from the host and replies sent
//                      line_unit=I/N|none  units of the production line come so far, of N
// The other commands answer with the one line of the state that they changed.

#include <cstdint>
#include <string>
#include <string_view>

#include "device/kits/sim/SimDongle.h"

namespace pendrel {

// What the control commands see and change of a running firmware.
struct FirmwareState {
    explicit FirmwareState(SimDongle& dongle) : dongle(&dongle) {}
    SimDongle* dongle;
    bool stalled = false;
    std::uint64_t reportsIn = 0;
    std::uint64_t reportsOut = 0;
};

struct ControlAnswer {
    bool done = false;  // false: refused, and `text` says why
    std::string text;   // lines, each ended by a newline

    bool operator==(const ControlAnswer&) const = default;
};

[[nodiscard]] ControlAnswer RunControlCommand(std::string_view line, FirmwareState& state);

[[nodiscard]] std::string StateText(const FirmwareState& state);

}  // namespace pendrel
