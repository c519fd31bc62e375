// pendrel-cli: scan, read, write and verify bridges from a terminal, on the dialog's own commands.

#include <algorithm>
#include <string>
#include <vector>

#include "app/lang/LanguageLibrary.h"
#include "cli/CliEnvironment.h"
#include "cli/CommandLine.h"
#include "cli/RealKit.h"
#include "cli/StandardStreams.h"
#include "cli/Terminal.h"

int main(int argc, char** argv)
{
    using namespace pendrel;
    const std::vector<std::string> arguments = cli::CommandLineArguments(argc, argv);
    // Ctrl-C ends a production line after its current bridge; elsewhere it ends the program.
    if (std::find(arguments.begin(), arguments.end(), "--repeat") != arguments.end()) cli::CatchInterrupt();

    cli::StandardStream out(cli::StandardStream::Which::Output);
    cli::StandardStream err(cli::StandardStream::Which::Error);
    cli::CliEnvironment environment{out.Stream(), err.Stream()};
    environment.errIsTerminal = cli::StandardErrorIsTerminal();
    environment.userLanguage = &UserDefaultUiLanguage;
    environment.moduleDirectory = GetModuleDirectory();
    environment.makeRealKit = [] { return cli::MakeRealKit(); };
    environment.claims = ClaimSpace::FromEnvironment();
    environment.interrupted = &cli::Interrupted;
    return cli::RunCli(arguments, environment);
}
