#pragma once
// The options of pendrel-programmer-demo, which shape the simulated world the demo runs on.
// The plain pendrel-programmer takes no options.

#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "device/kits/sim/SimClock.h"
#include "device/kits/sim/SimKit.h"
#include "device/kits/sim/SimWorld.h"

namespace pendrel {

struct DemoOptions {
    SimConfig world;                       // defaults: one dongle of model A, the bridge at 0x20
    std::optional<std::string> tracePath;  // "-": standard output
};

// A text for standard output (--help, --version); the program then ends with status 0.
struct DemoHelp {
    std::string text;
};

// A bad option; the caller prints `message` and exits with status 2.
struct DemoError {
    std::string message;
};

// Parses the arguments after the program name.
[[nodiscard]] std::variant<DemoOptions, DemoHelp, DemoError> ParseDemoOptions(std::span<const std::string> arguments);

[[nodiscard]] std::string DemoHelpText();

// A whole decimal or 0x-hex number from `min` to `max`, as every numeric option takes it.
[[nodiscard]] std::optional<int> ParseNumber(std::string_view text, int min, int max);

// True for the name of an option that takes a value ("--bridge", "--fault", …), so that a front
// end can pass these on to ParseDemoOptions.
[[nodiscard]] bool IsDemoOption(std::string_view name);

// The sim kit for `options`; every report goes to `trace` as a hex line when it is given. The
// clock defaults to one that really sleeps, so latency and time-outs are felt.
[[nodiscard]] std::unique_ptr<SimKit> MakeDemoKit(const DemoOptions& options, std::ostream* trace,
                                                  std::unique_ptr<SimClock> clock = std::make_unique<SleepingSimClock>());

}  // namespace pendrel
