#pragma once
// What pendrel-cli takes from its surroundings, handed in so the tests run it in-process: its
// streams, the user's language, where the language libraries are, the real kit, time, Ctrl-C and
// the disk's word that a record is stored.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "app/lang/LanguageLibrary.h"
#include "cli/RecordFile.h"
#include "device/DongleClaim.h"
#include "device/DongleKit.h"
#include "device/kits/sim/DemoOptions.h"

namespace pendrel::cli {

// The current time as an ISO 8601 UTC text to the second.
[[nodiscard]] std::string UtcNowText();

// The real kit cannot serve (a dongle kit library that is there but unusable): the message that
// says so, as a text id and the values for its %s and %d.
struct KitUnusable {
    int textId = 0;
    std::vector<std::string> args;
};
using RealKitChoice = std::variant<std::unique_ptr<DongleKit>, KitUnusable>;

struct CliEnvironment {
    CliEnvironment(std::ostream& output, std::ostream& error) : out(output), err(error) {}

    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;
    std::function<std::uint16_t()> userLanguage;
    // The user's language, US English when nobody said.
    [[nodiscard]] std::uint16_t UserLanguage() const { return userLanguage ? userLanguage() : kLanguageEnglishUs; }
    std::filesystem::path moduleDirectory;
    std::function<RealKitChoice()> makeRealKit;
    // Where the simulated dongles of --simulate are claimed. The program gives the system's (or
    // the test's, from PENDREL_CLAIM_SPACE), so that two programs meet over a simulated dongle
    // as over a real one; in-process tests claim nothing unless they give a space of their own.
    ClaimSpace claims = ClaimSpace::None();
    // The simulated world of --simulate; trace is the sink of its --trace, or nullptr.
    std::function<std::unique_ptr<DongleKit>(const DemoOptions&, std::ostream* trace)> makeSimKit =
        [](const DemoOptions& options, std::ostream* trace) { return MakeDemoKit(options, trace); };
    // True once the user asked to stop (Ctrl-C).
    std::function<bool()> interrupted = [] { return false; };
    std::function<void(std::chrono::milliseconds)> sleep = [](std::chrono::milliseconds ms) {
        std::this_thread::sleep_for(ms);
    };
    // The time for a production record, e.g. "2026-12-15T23:59:01Z".
    std::function<std::string()> utcNow = &UtcNowText;
    // Puts what was written to the production log on the disk (RecordFile.h).
    DiskSync syncToDisk = &SyncToDisk;
};

// Runs pendrel-cli with the arguments after the program name; returns the exit status.
[[nodiscard]] int RunCli(std::span<const std::string> arguments, CliEnvironment& environment);

}  // namespace pendrel::cli
