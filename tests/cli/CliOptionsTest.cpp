// --help, --version and the man page: every command and exit status documented; the
// real program answers them without a dongle.

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#endif

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "PendrelVersion.h"
#include "cli/CliFixture.h"
#ifndef _WIN32
#include "cli/LineProcess.h"
#endif
#include "support/FileText.h"

namespace pendrel::test {
namespace {

// Searches the help, version and man page texts for the commands, options and exit statuses they
// must name, then, outside Windows, runs the program as a process. The text tests call
// CliFixture::Run inside the test process and look through what it captured. The process tests
// read a short command through a pipe, or start a waiting production line with StartLine and send
// it SIGINT. There the wait status matters most, as it tells a line that ended by itself from one
// that the signal killed.
TEST(CliHelp, ProgramAndEveryCommandHaveHelpWithTheExitStatuses)
{
    CliFixture cli;
    const std::string program = cli.Run({"--help"}).out;
    for (const std::string command : {"scan", "read", "write", "verify", "decode", "encode"}) {
        EXPECT_NE(program.find("  " + command), std::string::npos) << command << " missing from --help";
        const CliRun help = cli.Run({command, "--help"});
        EXPECT_EQ(help.status, 0);
        // Searching backwards from position 0 can match only at the very start, so the usage line
        // has to come first.
        EXPECT_EQ(help.out.rfind("Usage: pendrel-cli " + command, 0), 0u) << help.out;
        EXPECT_NE(help.out.find("5  a transfer failed"), std::string::npos) << command;
    }
    for (const std::string status : {"0  done", "1  the bridge", "2  usage", "3  no usable dongle", "4  no bridge",
                                     "5  a transfer", "6  the dongle is in use by another program"})
        EXPECT_NE(program.find(status), std::string::npos) << status;
    // The newline belongs to the searched text, so a longer version that merely begins with
    // PENDREL_VERSION does not match.
    EXPECT_EQ(cli.Run({"--version"}).out.rfind("pendrel-cli " PENDREL_VERSION "\n", 0), 0u);
    cli.moduleDirectory = PENDREL_LANGUAGE_DIR;
    for (const std::string language : {"en", "de"}) {
        const std::string write = cli.Run({"--lang", language, "write", "--help"}).out;
        for (const std::string option : {"--gone-after MS", "--steady-for MS"})
            EXPECT_NE(write.find("  " + option), std::string::npos) << option << " missing from write --help, " << language;
    }
}

TEST(CliHelp, TheManPageNamesEveryCommandOptionAndExitStatus)
{
    // A page that cannot be opened leaves the text empty, and the searches below then fail.
    std::ifstream in(PENDREL_CLI_MAN_PAGE);
    std::ostringstream page;
    page << in.rdbuf();
    const std::string text = page.str();
    // The page's source escapes its hyphens, so these literals look for \-\-json as typed there; a
    // plain --json would not count.
    for (const std::string word : {"scan", "read", "write", "verify", "decode", "encode", "\\-\\-json", "\\-\\-simulate",
                                   "\\-\\-repeat", "\\-\\-log", "\\-\\-address", "\\-\\-save", "\\-\\-block", "\\-\\-lang",
                                   "\\-\\-verbose", "\\-\\-count", "\\-\\-poll", "\\-\\-dongle",
                                   "\\-\\-gone\\-after", "\\-\\-steady\\-for"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " missing from the man page";
    for (const std::string status : {".B 0", ".B 1", ".B 2", ".B 3", ".B 4", ".B 5", ".B 6"})
        EXPECT_NE(text.find(status), std::string::npos) << "exit status " << status;
}

// The program started as a process of its own; Windows has its counterparts in CliWindowsTest.cpp.
#ifndef _WIN32
TEST(CliHelp, TheProgramAnswersHelpAndVersionWithoutADongle)
{
    for (const std::string args : {"--help", "--version", "decode 01FF0000"}) {
        // Standard error joins the pipe, so an error message shows up in the failure text.
        FILE* pipe = popen((std::string(PENDREL_CLI_EXE) + " " + args + " 2>&1").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[256];
        std::string output;
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        // pclose gives the wait status, which is 0 only for a normal exit with status 0.
        EXPECT_EQ(pclose(pipe), 0) << args << ": " << output;
        EXPECT_FALSE(output.empty()) << args;
    }
}

TEST(CliHelp, CtrlCEndsAWaitingProductionLineCleanly)
{
    CliFixture files;
    const std::string config = files.Path("unit.cfg"), log = files.Path("line.csv");
    std::ofstream(config) << "[switch_0]\nmode=3\n";
    const pid_t child = StartLine({"--bridge", "none"}, config, log, {"--poll", "20"});
    // This check has to stop the test: kill with process id 0 would send SIGINT to the test's own
    // process group.
    ASSERT_NE(child, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(kill(child, SIGINT), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit, so this is asserted before the status
    // is read.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal, not by itself";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(log), "time,dongle,bridge,before,written,verified,message\n");
}

TEST(CliHelp, ASecondCtrlCEndsTheLineAtOnce)
{
    CliFixture files;
    const std::string config = files.Path("unit.cfg"), log = files.Path("line.csv");
    std::ofstream(config) << "[switch_0]\nmode=3\n";
    // Every read waits its whole second: the first Ctrl-C would end the line only after it.
    const pid_t child = StartLine({"--fault", "stalls"}, config, log);
    ASSERT_NE(child, 0);
    // With these two pauses the second signal comes after about 100 ms, well inside the one-second
    // read that holds up the first.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(kill(child, SIGINT), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(kill(child, SIGINT), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A line that caught the second signal and called exit itself would fail here, even with a
    // nonzero status.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "the second Ctrl-C did not end it as the signal does";
    EXPECT_EQ(ReadFile(log), "time,dongle,bridge,before,written,verified,message\n");
}
#endif

}  // namespace
}  // namespace pendrel::test
