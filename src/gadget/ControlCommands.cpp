/*
 * Runs one line of control text against a running firmware's state and words the answer.
 * RunControlCommand trims the line, splits it at the first blank and compares the first word with
 * the known commands. The bridge and acknowledge commands act on the bus of the state's dongle,
 * while stall and resume only set a flag in the state. Refusals go through Refused, which adds the
 * closing newline.
 */
#include "gadget/ControlCommands.h"

#include <cstdio>

#include "device/kits/sim/DemoOptions.h"

namespace pendrel {

namespace {

std::string AddressText(std::optional<std::uint8_t> address) {
    if (!address) return "none";
    char text[8];
    // At least two digits, so 8 becomes "0x08"; the longest text, "0xff", needs five bytes with
    // its terminator.
    std::snprintf(text, sizeof text, "0x%02x", *address);
    return text;
}

std::string BridgeLine(const FirmwareState& state) {
    return "bridge=" + AddressText(state.dongle->Bus().BridgeAnswering()) + "\n";
}

ControlAnswer Refused(std::string why) { return {false, std::move(why) + "\n"}; }

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    // A non-blank character was found above, so the last one exists too: " state\n" has first 1
    // and last 5, which gives length 5.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string StateText(const FirmwareState& state) {
    const SimBus& bus = state.dongle->Bus();
    std::string text = BridgeLine(state);
    text += std::string("miss_ack=") + (bus.MissAckPending() ? "pending" : "none") + "\n";
    text += std::string("stalled=") + (state.stalled ? "1" : "0") + "\n";
    text += "reports_in=" + std::to_string(state.reportsIn) + "\n";
    text += "reports_out=" + std::to_string(state.reportsOut) + "\n";
    text += "line_unit=";
    text += bus.LineUnits() == 0 ? "none"
                                 : std::to_string(bus.UnitsArrived()) + "/" + std::to_string(bus.LineUnits());
    return text + "\n";
}

ControlAnswer RunControlCommand(std::string_view line, FirmwareState& state) {
    line = Trimmed(line);
    const auto blank = line.find_first_of(" \t");
    const std::string_view command = line.substr(0, blank);
    // "bridge-in  0x30" gives "bridge-in" and "0x30". Without a blank the whole line is the
    // command and the argument stays empty.
    const std::string_view argument = blank == std::string_view::npos ? std::string_view{} : Trimmed(line.substr(blank));
    SimBus& bus = state.dongle->Bus();
    // Checked before the command is looked up, so an unknown word with an argument gets this
    // refusal too.
    if (!argument.empty() && command != "bridge-in") return Refused(std::string(command) + " takes no argument");
    if (command == "state") return {true, StateText(state)};
    if (command == "bridge-out") {
        bus.TakeBridgeOut();
        return {true, BridgeLine(state)};
    }
    if (command == "bridge-in") {
        std::optional<std::uint8_t> address = bus.BridgeAddress();
        if (!argument.empty()) {
            // The range keeps the value within 7 bits, so the narrowing cast below loses nothing.
            const auto parsed = ParseNumber(argument, 1, 127);
            if (!parsed) return Refused(std::string(argument) + ": expected a 7-bit address from 1 to 127");
            address = static_cast<std::uint8_t>(*parsed);
        }
        if (!address) return Refused("the bridge has no address yet: give one");
        if (!bus.PutBridgeIn(*address)) return Refused("another device answers at " + AddressText(address));
        return {true, BridgeLine(state)};
    }
    if (command == "miss-ack") {
        bus.MissNextAck();
        return {true, "miss_ack=pending\n"};
    }
    if (command == "stall" || command == "resume") {
        // Both words share this branch: the flag becomes true for stall and false for resume,
        // whatever it was before.
        state.stalled = command == "stall";
        return {true, std::string("stalled=") + (state.stalled ? "1" : "0") + "\n"};
    }
    return Refused("unknown command '" + std::string(command) +
                   "'; expected bridge-out, bridge-in [ADDR], miss-ack, stall, resume or state");
}

}  // namespace pendrel
