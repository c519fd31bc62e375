#pragma once
// The program's arguments, the same on every platform: UTF-8 text.

#include <string>
#include <vector>

namespace pendrel::cli {

// The arguments after the program's name, in UTF-8. Windows hands them over in UTF-16, since
// the ANSI code page cannot hold every file name (Łódź.cfg on a Western European Windows).
[[nodiscard]] std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace pendrel::cli
