// The production line: several simulated bridges one after another, one that fails to verify,
// one taken away in the middle of its write; every bridge one flushed log line; Ctrl-C.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "cli/CliFixture.h"
#include "cli/Json.h"
#include "device/I2cTransport.h"
#include "support/FileText.h"

namespace pendrel::test {
namespace {

constexpr const char* kConfig =
    "[switch_0]\r\naddress_type=1\r\naddress=5\r\nmode=4\r\nscene=3\r\n[switch_1]\r\naddress_type=2\r\ngroup=2\r\nmode=3\r\nscene=3\r\n";

struct LineFixture : CliFixture {
    LineFixture() { std::ofstream(Path("unit.cfg"), std::ios::binary) << kConfig; }
    CliRun Produce(const std::string& line, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args{"--simulate", "--line", line, "write", Path("unit.cfg"), "--repeat",
                                      "--log", Path("log.csv"), "--poll", "100"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    }
};

TEST(CliProduction, EveryBridgeOfTheLineGetsItsRecord)
{
    LineFixture cli;
    const CliRun run = cli.Produce("00FF0000,11223344:corrupts,3A0A45FF:stays=4,01FF0000", {"--count", "4"});
    const std::string ok = "Transfer settings successfully";
    const std::string header = "time,dongle,bridge,before,written,verified,message\n";
    const std::string records =
        "2026-12-15T12:00:00Z,PD0000042,0x20,00FF0000,340A4584,yes," + ok + "\n"
        "2026-12-15T12:00:00Z,PD0000042,0x20,11223344,340A4584,no,Error when transferring the settings\n"
        "2026-12-15T12:00:00Z,PD0000042,0x20,3A0A45FF,340A4584,no,Error when transferring the settings\n"
        "2026-12-15T12:00:00Z,PD0000042,0x20,01FF0000,340A4584,yes," + ok + "\n";
    EXPECT_EQ(ReadFile(cli.Path("log.csv")), header + records);
    EXPECT_EQ(run.out, records) << "standard output shows each record as it is made";
    EXPECT_EQ(run.err, "pendrel-cli: Error when transferring the settings\n"
                       "pendrel-cli: Error when transferring the settings\n");
    EXPECT_EQ(run.status, 1) << "the first failure, a bridge that verified other bytes, gives the status";
    EXPECT_GT(cli.sleeps, 0) << "the line waited between bridges";
}

TEST(CliProduction, ABridgeGoneMidWriteIsATransferFailureAndTheLogAppends)
{
    LineFixture cli;
    std::ofstream(cli.Path("log.csv"), std::ios::binary) << "time,dongle,bridge,before,written,verified,message\nearlier line\n";
    const CliRun run = cli.Produce("3A0A45FF:stays=4,00FF0000", {"--count", "2", "--json"});
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(ReadFile(cli.Path("log.csv")),
              "time,dongle,bridge,before,written,verified,message\nearlier line\n"
              "2026-12-15T12:00:00Z,PD0000042,0x20,3A0A45FF,340A4584,no,Error when transferring the settings\n"
              "2026-12-15T12:00:00Z,PD0000042,0x20,00FF0000,340A4584,yes,Transfer settings successfully\n");
    EXPECT_EQ(run.out, "{\"command\": \"write\", \"file\": " + cli::JsonString(cli.Path("unit.cfg")) +
                           ", \"block\": \"340A4584\", \"bridges\": 2, \"verified\": 1, \"failed\": 1, \"log\": " +
                           cli::JsonString(cli.Path("log.csv")) + ", \"ok\": false, \"status\": 5}\n");
}

TEST(CliProduction, CtrlCEndsAfterTheCurrentBridgeWithItsRecordWritten)
{
    LineFixture cli;
    const auto world = std::get<DemoOptions>(ParseDemoOptions(std::vector<std::string>{"--line", "00FF0000,11223344"}));
    cli.world = std::make_shared<SimKit>(world.world, std::make_unique<ManualSimClock>());
    // Ctrl-C comes as soon as the first bridge holds the new block, before its verify: the
    // bridge is still verified and logged, and the second is never started.
    cli.interrupted = [&cli] { return cli.world->Bus()->Block() == BridgeBlock{0x34, 0x0A, 0x45, 0x84}; };
    const CliRun run = cli.Produce("00FF0000");  // the shared world above is the line
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadFile(cli.Path("log.csv")),
              "time,dongle,bridge,before,written,verified,message\n"
              "2026-12-15T12:00:00Z,PD0000042,0x20,00FF0000,340A4584,yes,Transfer settings successfully\n");
}

TEST(CliProduction, CtrlCWhileWaitingForABridgeEndsAtOnce)
{
    LineFixture cli;
    // No unit ever comes: the line waits, polling, until Ctrl-C.
    cli.interrupted = [&cli] { return cli.sleeps > 3; };
    const CliRun run = cli.Run({"--simulate", "--bridge", "none", "write", cli.Path("unit.cfg"), "--repeat", "--log",
                                cli.Path("log.csv")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "") << "an empty bus is what a waiting line expects";
    EXPECT_EQ(ReadFile(cli.Path("log.csv")), "time,dongle,bridge,before,written,verified,message\n");
}

TEST(CliProduction, ALostDongleOrAnUnwritableLogEndsTheLineWithItsStatus)
{
    LineFixture cli;
    const CliRun lost = cli.Run({"--simulate", "--dongles", "0", "write", cli.Path("unit.cfg"), "--repeat", "--log",
                                 cli.Path("log.csv")});
    EXPECT_EQ(lost.status, 3);
    EXPECT_EQ(lost.err, "pendrel-cli: No or invalid USB-Dongle found.\n");
    const std::string folder = cli.Path("no-such-folder/log.csv");
    const CliRun unwritable = cli.Run({"--simulate", "write", cli.Path("unit.cfg"), "--repeat", "--log", folder});
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_EQ(unwritable.err, "pendrel-cli: " + folder + ": the log file cannot be written\n");
}

}  // namespace
}  // namespace pendrel::test
