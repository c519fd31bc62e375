// pendrel-programmer-demo: the same programmer on a simulated dongle and bridge. Its options shape
// the simulated world and turn on the report trace; --help lists them. They are read before the
// GUI starts, so --help, --version and a bad option need no display.

#include <QApplication>

#include <fstream>
#include <iostream>
#include <string>

#include "device/kits/sim/DemoOptions.h"
#include "qt/CommandLine.h"
#include "qt/RunProgrammer.h"

int main(int argc, char** argv)
{
    pendrel::qt::CommandLine commandLine(argc, argv);
    const auto parsed = pendrel::ParseDemoOptions(commandLine.ProgramArguments());
    if (const auto* help = std::get_if<pendrel::DemoHelp>(&parsed)) {
        std::cout << help->text;
        return 0;
    }
    if (const auto* error = std::get_if<pendrel::DemoError>(&parsed)) {
        std::cerr << pendrel::qt::OptionErrorLine("pendrel-programmer-demo", error->message);
        return 2;
    }
    auto options = std::get<pendrel::DemoOptions>(parsed);
    // Its simulated dongle is claimed as a real one is, so that two programs meet over it.
    options.world.claims = pendrel::ClaimSpace::FromEnvironment();

    std::ofstream traceFile;
    std::ostream* trace = nullptr;
    if (options.tracePath) {
        if (*options.tracePath == "-") {
            trace = &std::cout;
        } else {
            traceFile.open(*options.tracePath, std::ios::out | std::ios::trunc);
            if (!traceFile) {
                std::cerr << pendrel::qt::OptionErrorLine("pendrel-programmer-demo",
                                                          "cannot write the trace file " + *options.tracePath);
                return 2;
            }
            trace = &traceFile;
        }
    }
    QApplication application(commandLine.ToolkitArgc(), commandLine.ToolkitArgv());
    pendrel::qt::SetUpApplication();
    const auto kit = pendrel::MakeDemoKit(options, trace);
    return pendrel::qt::RunProgrammer(*kit);
}
