// The command line split before QApplication exists: Qt's options for Qt, the rest for the program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qt/CommandLine.h"

namespace pendrel::test {
namespace {

std::string Joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
}

TEST(CommandLine, QtOptionsGoToQtAndTheRestToTheProgram)
{
    const struct {
        std::vector<std::string> argv;  // after the program name
        std::string program;
        std::string toolkit;  // after the program name
    } cases[] = {
        {{}, "", ""},
        {{"--help"}, "--help", ""},
        {{"-platform", "offscreen", "--serial", "X1"}, "--serial X1", "-platform offscreen"},
        {{"--style=fusion", "--bogus"}, "--bogus", "--style=fusion"},
        {{"--style", "fusion", "-reverse", "--version"}, "--version", "--style fusion -reverse"},
        {{"--platform"}, "", "--platform"},  // a value missing at the end is Qt's to report
        {{"-styles", "x"}, "-styles x", ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> storage{"prog"};
        storage.insert(storage.end(), c.argv.begin(), c.argv.end());
        std::vector<char*> argv;
        for (auto& s : storage) argv.push_back(s.data());
        qt::CommandLine line(static_cast<int>(argv.size()), argv.data());
        std::vector<std::string> toolkit(line.ToolkitArgv() + 1, line.ToolkitArgv() + line.ToolkitArgc());
        EXPECT_EQ(Joined(line.ProgramArguments()), c.program) << "argv: " << Joined(c.argv);
        EXPECT_EQ(Joined(toolkit), c.toolkit) << "argv: " << Joined(c.argv);
        EXPECT_STREQ(line.ToolkitArgv()[0], "prog");
        EXPECT_EQ(line.ToolkitArgv()[line.ToolkitArgc()], nullptr);
    }
}

}  // namespace
}  // namespace pendrel::test
