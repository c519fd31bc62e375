/*
 * Turns the command line into one of three results, which the caller tells apart by the variant's
 * type: run, print a text and end, or report an error. Nothing is printed here.
 */
#include "app/ProgramOptions.h"

#include "ProgramVersion.h"

namespace pendrel {

std::string ProgramHelpText()
{
    return "Usage: pendrel-programmer [options]\n"
           "Configures a Pendrel DALI bridge through its USB-I2C dongle: connect, set up the two\n"
           "push-button functions, write them into the bridge or read them back, and keep them in\n"
           ".cfg files.\n"
           "\n"
           "Options:\n"
           "  --help     show this text and exit\n"
           "  --version  show the version and exit\n"
           "\n"
           "Qt's standard options, such as -platform NAME, -style NAME or -reverse, are passed on to Qt.\n"
           "The texts are German when the locale (LC_ALL, LC_MESSAGES or LANG) is German and german.dll\n"
           "lies beside the program; otherwise they are English.\n";
}

std::variant<RunProgram, PrintAndExit, OptionError> ParseProgramOptions(std::span<const std::string> arguments)
{
    // --help and --version win wherever they stand, as in most programs.
    for (const std::string& argument : arguments)
        if (argument == "--help" || argument == "-h") return PrintAndExit{ProgramHelpText()};
    // A second pass, so --help beats --version in either order: "--version --help" gives the help
    // text.
    for (const std::string& argument : arguments)
        if (argument == "--version") return PrintAndExit{VersionText("pendrel-programmer")};
    // Any argument still here is an error, so Qt's own options must be taken out before the call;
    // only the first one is named.
    if (!arguments.empty()) {
        const std::string& first = arguments.front();
        return OptionError{first.starts_with("-") ? "unknown option " + first : "unexpected argument " + first};
    }
    return RunProgram{};
}

}  // namespace pendrel
