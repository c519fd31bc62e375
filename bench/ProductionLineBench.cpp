// The production line (write FILE --repeat --log LOG) over 10,000 simulated bridges, in-process on
// the sim kit with a clock that does not sleep: what the line itself costs per bridge, and whether
// its memory stays put over a long run. Prints the peak resident set after 1,000 and after 10,000
// bridges (the second may exceed the first by at most 1 MB) and the bridges per second, which
// include one fsync of the log per bridge.
// Usage: production_line_bench [folder for the log (default: the temporary folder)] [bridges]

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliEnvironment.h"
#include "device/kits/sim/SimKit.h"

namespace {

long PeakRssKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace pendrel;
    namespace fs = std::filesystem;
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const int bridges = argc > 2 ? std::stoi(argv[2]) : 10000;
    constexpr int kFirstMark = 1000;
    const fs::path config = folder / "pendrel-line-bench.cfg";
    const fs::path log = folder / "pendrel-line-bench.csv";
    fs::remove(log);
    std::ofstream(config, std::ios::binary) << "[switch_0]\r\naddress_type=1\r\naddress=5\r\nmode=4\r\nscene=3\r\n";

    // Every unit comes with another block, as bridges off a shelf would.
    std::vector<SimLineUnit> line(static_cast<std::size_t>(bridges));
    for (std::size_t i = 0; i < line.size(); ++i)
        line[i].block = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 0x45, 0xFF};

    std::ostringstream out, err;
    cli::CliEnvironment env{out, err};
    env.userLanguage = [] { return std::uint16_t{1033}; };
    env.moduleDirectory = folder;
    env.makeSimKit = [&](const DemoOptions& options, std::ostream* trace) -> std::unique_ptr<DongleKit> {
        DemoOptions world = options;
        world.world.line = line;
        return MakeDemoKit(world, trace, std::make_unique<ManualSimClock>());
    };
    env.sleep = [](std::chrono::milliseconds) {};
    long peakAtMark = 0;
    int records = 0;
    // Asked once per bridge, just before its record: the count of bridges done so far.
    env.utcNow = [&] {
        if (records++ == kFirstMark) peakAtMark = PeakRssKilobytes();
        out.str({});  // the terminal's copy of each record is not what is measured
        return std::string("2026-12-15T12:00:00Z");
    };

    const std::vector<std::string> arguments{"--simulate", "write", config.string(), "--repeat", "--log", log.string(),
                                             "--count", std::to_string(bridges), "--poll", "0"};
    const auto start = std::chrono::steady_clock::now();
    const int status = cli::RunCli(arguments, env);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    const long peakAtEnd = PeakRssKilobytes();
    if (peakAtMark == 0) peakAtMark = peakAtEnd;

    std::printf("bridges: %d, exit status %d, log %s (%ju bytes)\n", records, status, log.c_str(),
                static_cast<std::uintmax_t>(fs::file_size(log)));
    std::printf("peak RSS after %5d bridges: %ld KB\n", std::min(kFirstMark, records), peakAtMark);
    std::printf("peak RSS after %5d bridges: %ld KB (%+ld KB)\n", records, peakAtEnd, peakAtEnd - peakAtMark);
    std::printf("bridges per second: %.0f (%.1f s in all)\n", records / seconds.count(), seconds.count());
    fs::remove(config);
    fs::remove(log);
    return status;
}
