#include "cli/CommandLine.h"

namespace pendrel::cli {

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    // The arguments are bytes in the locale's encoding, which is UTF-8 wherever the program runs.
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace pendrel::cli
