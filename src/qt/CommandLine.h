#pragma once
// The command line split before any window exists: Qt's own options (-platform xcb, -style=fusion,
// --reverse, ...) are kept for QApplication, everything else is the program's to parse. So --help,
// --version and a bad option are answered without a display.

#include <string>
#include <vector>

namespace pendrel::qt {

class CommandLine {
public:
    CommandLine(int argc, char** argv);

    // The program's own arguments, without the program name.
    const std::vector<std::string>& ProgramArguments() const { return program_; }

    // The program name and Qt's options, for QApplication; they live as long as this object.
    int& ToolkitArgc() { return toolkitArgc_; }
    char** ToolkitArgv() { return toolkit_.data(); }

private:
    std::vector<std::string> program_;
    std::vector<char*> toolkit_;
    int toolkitArgc_ = 0;
};

// The one line a program prints for a bad option before it exits with status 2.
std::string OptionErrorLine(const std::string& program, const std::string& message);

}  // namespace pendrel::qt
