#pragma once
// The program's arguments and its console, the same on every platform: UTF-8 text.

#include <string>
#include <vector>

namespace pendrel::cli {

// The arguments after the program's name, in UTF-8. Windows hands them over in UTF-16, since
// the ANSI code page cannot hold every file name (Łódź.cfg on a Western European Windows).
[[nodiscard]] std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Standard output and error carry UTF-8; a Windows console is told to show it as such until the
// program ends.
void UseUtf8Console();

}  // namespace pendrel::cli
