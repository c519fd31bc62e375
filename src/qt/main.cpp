// pendrel-programmer: the programmer on a real dongle through hidapi. Its options are read before
// the GUI starts, so --help and --version need no display.

#include <QApplication>

#include <iostream>

#include "app/ProgramOptions.h"
#include "device/kits/hid/HidapiLibrary.h"
#include "qt/CommandLine.h"
#include "qt/RunProgrammer.h"

int main(int argc, char** argv)
{
    pendrel::qt::CommandLine commandLine(argc, argv);
    const auto parsed = pendrel::ParseProgramOptions(commandLine.ProgramArguments());
    if (const auto* print = std::get_if<pendrel::PrintAndExit>(&parsed)) {
        std::cout << print->text;
        return 0;
    }
    if (const auto* error = std::get_if<pendrel::OptionError>(&parsed)) {
        std::cerr << pendrel::qt::OptionErrorLine("pendrel-programmer", error->message);
        return 2;
    }
    QApplication application(commandLine.ToolkitArgc(), commandLine.ToolkitArgv());
    pendrel::qt::SetUpApplication();
    const auto kit = pendrel::MakeHidKit();
    return pendrel::qt::RunProgrammer(*kit);
}
