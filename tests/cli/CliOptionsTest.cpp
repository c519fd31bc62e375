// --help, --version and the man page: every command and exit status documented; the
// real program answers them without a dongle.

#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "PendrelVersion.h"
#include "cli/CliFixture.h"

namespace pendrel::test {
namespace {

TEST(CliHelp, ProgramAndEveryCommandHaveHelpWithTheExitStatuses)
{
    CliFixture cli;
    const std::string program = cli.Run({"--help"}).out;
    for (const std::string command : {"scan", "read", "write", "verify", "decode", "encode"}) {
        EXPECT_NE(program.find("  " + command), std::string::npos) << command << " missing from --help";
        const CliRun help = cli.Run({command, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind("Usage: pendrel-cli " + command, 0), 0u) << help.out;
        EXPECT_NE(help.out.find("5  a transfer failed"), std::string::npos) << command;
    }
    for (const std::string status : {"0  done", "1  the bridge", "2  usage", "3  no dongle", "4  no bridge", "5  a transfer"})
        EXPECT_NE(program.find(status), std::string::npos) << status;
    EXPECT_EQ(cli.Run({"--version"}).out.rfind("pendrel-cli " PENDREL_VERSION "\n", 0), 0u);
}

TEST(CliHelp, TheManPageNamesEveryCommandOptionAndExitStatus)
{
    std::ifstream in(PENDREL_CLI_MAN_PAGE);
    std::ostringstream page;
    page << in.rdbuf();
    const std::string text = page.str();
    for (const std::string word : {"scan", "read", "write", "verify", "decode", "encode", "\\-\\-json", "\\-\\-simulate",
                                   "\\-\\-repeat", "\\-\\-log", "\\-\\-address", "\\-\\-save", "\\-\\-block", "\\-\\-lang",
                                   "\\-\\-verbose", "\\-\\-count", "\\-\\-poll"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " missing from the man page";
    for (const std::string status : {".B 0", ".B 1", ".B 2", ".B 3", ".B 4", ".B 5"})
        EXPECT_NE(text.find(status), std::string::npos) << "exit status " << status;
}

TEST(CliHelp, TheProgramAnswersHelpAndVersionWithoutADongle)
{
    for (const std::string args : {"--help", "--version", "decode 01FF0000"}) {
        FILE* pipe = popen((std::string(PENDREL_CLI_EXE) + " " + args + " 2>&1").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[256];
        std::string output;
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        EXPECT_EQ(pclose(pipe), 0) << args << ": " << output;
        EXPECT_FALSE(output.empty()) << args;
    }
}

}  // namespace
}  // namespace pendrel::test
