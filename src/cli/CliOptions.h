#pragma once
// The command line of pendrel-cli: a command (scan, read, write, verify, decode, encode), its
// options, the options every command takes, and the simulated world after --simulate.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "device/I2cTransport.h"
#include "device/kits/sim/DemoOptions.h"

namespace pendrel::cli {

enum class Command { Scan, Read, Write, Verify, Decode, Encode };

struct CliOptions {
    Command command = Command::Scan;
    bool json = false;
    bool verbose = false;
    std::optional<std::uint16_t> language;     // --lang: a Windows language id
    std::optional<DemoOptions> simulate;       // --simulate and its world
    std::optional<std::string> dongle;         // --dongle: the serial number of the dongle to use
    std::optional<std::uint8_t> address;       // --address: 7-bit
    std::optional<std::filesystem::path> file;  // write, verify, encode FILE
    std::optional<std::filesystem::path> save;  // read --save
    std::optional<BridgeBlock> block;           // write --block, decode HEX
    // Production mode.
    bool repeat = false;
    std::optional<std::filesystem::path> log;
    std::optional<int> count;  // end after this many bridges
    int pollMs = 250;          // pause between looks at the bus while waiting
    // A contact that bounces is not a unit that left or came. A bridge is gone once it has been
    // silent this long: well past the tens of ms a pogo pin bounces, well short of the seconds a
    // person takes to swap units, and spent while they do it.
    int goneAfterMs = 500;
    // A new bridge is taken once it has answered this long, so it is programmed after its
    // contacts have settled; it adds this much to each unit.
    int steadyForMs = 100;
};

// Text to print on standard output, and exit 0: --version, or --help of a command or, without
// one, of the program.
struct CliText {
    bool version = false;
    std::optional<Command> help;
};

// A usage error: one line for standard error, exit status 2. Its text is the string-table text
// `textId` (in the user's language) with `args` in place of its %s and %d, in order.
struct CliUsageError {
    int textId = 0;
    std::vector<std::string> args;
};

[[nodiscard]] std::variant<CliOptions, CliText, CliUsageError> ParseCliOptions(std::span<const std::string> arguments);

// Eight hex digits, the four bytes in bus order; spaces between bytes are allowed.
[[nodiscard]] std::optional<BridgeBlock> ParseBlockHex(std::string_view text);
[[nodiscard]] std::string BlockHex(const BridgeBlock& block);

[[nodiscard]] std::string_view CommandName(Command command);

}  // namespace pendrel::cli
