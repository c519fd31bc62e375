#pragma once
// The options of pendrel-programmer, read before any window exists: --help and --version print a
// text and end the program; anything else is an error. The demo has options of its own
// (device/kits/sim/DemoOptions.h).

#include <span>
#include <string>
#include <variant>

namespace pendrel {

struct RunProgram {};

// Printed on standard output; the program then ends with status 0.
struct PrintAndExit {
    std::string text;
};

// One line for standard error; the program then ends with status 2.
struct OptionError {
    std::string message;
};

// Parses the arguments after the program name.
[[nodiscard]] std::variant<RunProgram, PrintAndExit, OptionError> ParseProgramOptions(std::span<const std::string> arguments);

[[nodiscard]] std::string ProgramHelpText();

}  // namespace pendrel
