// Every fault of the simulated dongle, through read and write: the exit status and the one line
// on standard error. A real kit that cannot serve.

#include <fstream>

#include <gtest/gtest.h>

#include "TextIds.h"
#include "cli/CliFixture.h"
#include "cli/Json.h"

namespace pendrel::test {
namespace {

constexpr const char* kNoBridge = "pendrel-cli: No ZAZA-Zorovo found. Please check the connection.\n";
constexpr const char* kReadError = "pendrel-cli: An error occurred while reading the ZAZA-Zorovo.\n";
constexpr const char* kTransferError = "pendrel-cli: Error when transferring the settings\n";
// A dongle unplugged in the middle says so after the dialog's message, whose step failed.
constexpr const char* kGoneNoBridge = "pendrel-cli: No ZAZA-Zorovo found. Please check the connection. The USB-Dongle "
                                      "is gone: it was unplugged or lost its connection.\n";
constexpr const char* kGoneRead = "pendrel-cli: An error occurred while reading the ZAZA-Zorovo. The USB-Dongle is "
                                  "gone: it was unplugged or lost its connection.\n";
constexpr const char* kGoneTransfer = "pendrel-cli: Error when transferring the settings. The USB-Dongle is gone: it "
                                      "was unplugged or lost its connection.\n";

struct FaultCase {
    std::string fault;
    int readStatus;
    std::string readErr;
    int writeStatus;
    std::string writeErr;
};

TEST(CliFaults, EachFaultOfTheSimGivesItsStatusAndOneLine)
{
    // write is 9 reports at a known address: enable, probe (2), block (2), pointer (2), read-back (2).
    const FaultCase cases[] = {
        {"write-fails", 4, kNoBridge, 4, kNoBridge},          // no probe goes out
        {"write-short", 4, kNoBridge, 4, kNoBridge},          // the dongle drops every report
        {"no-reply", 4, kNoBridge, 4, kNoBridge},             // probes get no answer
        {"stalls", 4, kNoBridge, 4, kNoBridge},               // every read waits its time-out
        {"reply-short", 5, kReadError, 5, kReadError},        // a short probe reply still answers
        {"bad-count", 5, kReadError, 5, kTransferError},      // the block read says 3 bytes
        {"bridge-corrupts", 0, "", 1, kTransferError},        // read-back differs from the block
        {"no-serial", 0, "", 0, ""},
        // unplug-after=N: the first N transfers pass, then the dongle is gone.
        {"unplug-after=2", 4, kGoneNoBridge, 4, kGoneNoBridge},  // gone before the probe's reply
        {"unplug-after=3", 5, kGoneRead, 5, kGoneTransfer},      // gone before the block goes out
        {"unplug-after=4", 5, kGoneRead, 5, kGoneRead},          // gone before the block's reply
        {"unplug-after=5", 5, kGoneRead, 5, kGoneTransfer},      // gone before the read-back is asked for
        {"unplug-after=8", 0, "", 5, kGoneRead},                 // gone before the read-back's reply
    };
    for (const FaultCase& c : cases) {
        CliFixture cli;
        const CliRun read = cli.Run({"--simulate", "--fault", c.fault, "read", "--address", "0x20"});
        EXPECT_EQ(read.status, c.readStatus) << "read, fault " << c.fault;
        EXPECT_EQ(read.err, c.readErr) << "read, fault " << c.fault;
        const CliRun write = cli.Run({"--simulate", "--fault", c.fault, "write", "--block", "340A4584", "--address", "0x20"});
        EXPECT_EQ(write.status, c.writeStatus) << "write, fault " << c.fault;
        EXPECT_EQ(write.err, c.writeErr) << "write, fault " << c.fault;
    }
}

TEST(CliFaults, AScanOfAStalledDongleWaitsItsTimeOutsOnTheSimClockOnly)
{
    CliFixture cli;
    const CliRun run = cli.Run({"--simulate", "--fault", "stalls", "scan"});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.err, kNoBridge);
}

// A kit library that is there but cannot serve (Windows: a usbgate.dll that does not load) ends
// every command that needs the dongle with status 3 and the reason, before any file is touched;
// no other kit is tried in its place.
TEST(CliFaults, AKitThatCannotServeEndsEveryDongleCommandWithStatus3AndItsReason)
{
    CliFixture cli;
    cli.moduleDirectory = PENDREL_LANGUAGE_DIR;  // german.dll and english.dll
    const std::string library = "C:\\Pendrel 100%d\\usbgate.dll";
    cli.realKit = [&library]() -> cli::RealKitChoice { return cli::KitUnusable{IDS_KIT_NOT_LOADABLE, {library, "193"}}; };
    std::ofstream(cli.Path("unit.cfg"), std::ios::binary) << "[switch_0]\r\nmode=4\r\n";
    const std::string english = "The dongle kit library " + library +
                                " could not be loaded (Windows error 193). It must be in the program's folder or in the "
                                "Windows system folder.";
    const std::string german = "Die Bibliothek " + library +
                               " des Dongles konnte nicht geladen werden (Windows-Fehler 193). Sie muss im Ordner des "
                               "Programms oder im Systemordner von Windows liegen.";
    const struct {
        std::vector<std::string> args;
        std::string message;
        std::string json;  // standard output
    } cases[] = {
        {{"scan"}, english, ""},
        {{"read", "--save", cli.Path("read.cfg")}, english, ""},
        {{"write", "--block", "340A4584"}, english, ""},
        {{"verify", cli.Path("unit.cfg")}, english, ""},
        {{"write", cli.Path("unit.cfg"), "--repeat", "--log", cli.Path("log.csv")}, english, ""},
        {{"--lang", "de", "read"}, german, ""},
        {{"scan", "--json"}, english,
         "{\"command\": \"scan\", \"message\": " + cli::JsonString(english) + ", \"ok\": false, \"status\": 3}\n"},
    };
    for (const auto& c : cases) {
        const CliRun run = cli.Run(c.args);
        EXPECT_EQ(run.status, 3) << c.args[0];
        EXPECT_EQ(run.err, "pendrel-cli: " + c.message + "\n") << c.args[0];
        EXPECT_EQ(run.out, c.json) << c.args[0];
    }
    EXPECT_FALSE(std::filesystem::exists(cli.Path("log.csv"))) << "the line started without a kit";
    EXPECT_FALSE(std::filesystem::exists(cli.Path("read.cfg")));
    EXPECT_EQ(cli.Run({"decode", "340A4584"}).status, 0) << "decode needs no dongle, so no kit";
}

}  // namespace
}  // namespace pendrel::test
