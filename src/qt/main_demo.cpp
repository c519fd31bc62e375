// pendrel-programmer-demo: the same programmer on a simulated dongle and bridge. Its options shape
// the simulated world and turn on the report trace; --help lists them.

#include <QApplication>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "device/kits/sim/DemoOptions.h"
#include "qt/RunProgrammer.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);  // takes Qt's own options out of argv
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto parsed = pendrel::ParseDemoOptions(arguments);
    if (const auto* help = std::get_if<pendrel::DemoHelp>(&parsed)) {
        std::cout << help->text;
        return 0;
    }
    if (const auto* error = std::get_if<pendrel::DemoError>(&parsed)) {
        std::cerr << "pendrel-programmer-demo: " << error->message << "\n"
                  << "Try 'pendrel-programmer-demo --help'.\n";
        return 2;
    }
    const auto& options = std::get<pendrel::DemoOptions>(parsed);

    std::ofstream traceFile;
    std::ostream* trace = nullptr;
    if (options.tracePath) {
        if (*options.tracePath == "-") {
            trace = &std::cout;
        } else {
            traceFile.open(*options.tracePath, std::ios::out | std::ios::trunc);
            if (!traceFile) {
                std::cerr << "pendrel-programmer-demo: cannot write the trace file " << *options.tracePath << "\n";
                return 2;
            }
            trace = &traceFile;
        }
    }
    pendrel::qt::SetUpApplication();
    const auto kit = pendrel::MakeDemoKit(options, trace);
    return pendrel::qt::RunProgrammer(*kit);
}
