#pragma once
// pendrel-cli run in-process on the sim kit: a ManualSimClock (nothing really waits), no
// language libraries unless a test gives their folder, a fixed clock for the production log.
// A test may share one simulated world between runs (`world`), as one bus stays between
// commands on a desk.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliEnvironment.h"
#include "device/TransferKit.h"
#include "device/kits/sim/SimKit.h"
#include "support/TempDir.h"

namespace pendrel::test {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

struct CliFixture {
    TempDir dir;                      // working folder of a test's files; no language libraries
    std::filesystem::path moduleDirectory = dir.path();
    std::uint16_t language = 1033;
    std::shared_ptr<SimKit> world;    // when set, every --simulate run talks to this one world
    std::function<bool()> interrupted = [] { return false; };
    std::function<cli::RealKitChoice()> realKit = [] { return std::unique_ptr<DongleKit>(); };
    ClaimSpace claims = ClaimSpace::None();  // where --simulate claims its dongles
    int sleeps = 0;
    bool terminal = false;  // standard error is a terminal
    cli::DiskSync syncToDisk = cli::SyncToDisk;  // the disk under the production log

    CliRun Run(std::vector<std::string> arguments)
    {
        std::ostringstream out, err;
        cli::CliEnvironment env{out, err};
        env.errIsTerminal = terminal;
        env.userLanguage = [this] { return language; };
        env.moduleDirectory = moduleDirectory;
        env.makeRealKit = [this] { return realKit(); };
        env.claims = claims;
        env.makeSimKit = [this](const DemoOptions& options, std::ostream* trace) -> std::unique_ptr<DongleKit> {
            if (!world) return MakeDemoKit(options, trace, std::make_unique<ManualSimClock>());
            return std::make_unique<TransferKit>(*world, [](const std::function<void()>& work) {
                work();
                return true;
            });
        };
        env.interrupted = [this] { return interrupted(); };
        env.sleep = [this](std::chrono::milliseconds) { ++sleeps; };
        env.utcNow = [] { return std::string("2026-12-15T12:00:00Z"); };
        env.syncToDisk = syncToDisk;
        CliRun run;
        run.status = cli::RunCli(arguments, env);
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
};

// Every line of `text`.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace pendrel::test
