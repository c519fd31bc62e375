// pendrel-programmer-demo.exe: the same programmer on a simulated dongle and bridge. Its options
// shape the simulated world and turn on the report trace; --help lists them.

#include "win32/RunProgrammer.h"
#include "device/kits/usbgate/LibrarySearch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/kits/sim/DemoOptions.h"
#include "win32/WideText.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    using namespace pendrel;
    win32::RestrictLibrarySearch();
    // The C runtime's split of the command line (the rules of CommandLineToArgvW), which spares
    // loading the shell's library at start.
    std::vector<std::string> arguments;
    for (int i = 1; __wargv && i < __argc; ++i) arguments.push_back(win32::Narrow(__wargv[i]));

    // A program without a console shows its help and its errors in a box.
    const auto parsed = ParseDemoOptions(arguments);
    if (const auto* help = std::get_if<DemoHelp>(&parsed)) {
        ::MessageBoxW(nullptr, win32::Widen(help->text).c_str(), L"pendrel-programmer-demo", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (const auto* error = std::get_if<DemoError>(&parsed)) {
        win32::ShowStartError("pendrel-programmer-demo: " + error->message);
        return 2;
    }
    auto options = std::get<DemoOptions>(parsed);
    // Its simulated dongle is claimed as a real one is, so that two programs meet over it.
    options.world.claims = ClaimSpace::FromEnvironment();

    std::ofstream traceFile;
    if (options.tracePath && *options.tracePath != "-") {
        traceFile.open(std::filesystem::path(win32::Widen(*options.tracePath)), std::ios::out | std::ios::trunc);
        if (!traceFile) {
            win32::ShowStartError("pendrel-programmer-demo: cannot write the trace file " + *options.tracePath);
            return 2;
        }
    }
    const auto kit = MakeDemoKit(options, traceFile.is_open() ? &traceFile : nullptr);
    return win32::RunProgrammer(instance, *kit);
}
