// The production line against what a real line meets: a contact that bounces in its fixture, a
// log path that names a file which is not a log, a second line on the same log, and every way
// the line stops, each with one JSON object that says why.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "cli/CliFixture.h"
#include "cli/Json.h"
#include "cli/ProductionLog.h"
#include "support/FileText.h"

namespace pendrel::test {
namespace {

constexpr const char* kConfig = "[switch_0]\r\naddress_type=1\r\naddress=5\r\nmode=4\r\nscene=3\r\n"
                                "[switch_1]\r\naddress_type=2\r\ngroup=2\r\nmode=3\r\nscene=3\r\n";
const std::string kHeader = "time,dongle,bridge,before,written,verified,message\n";

// The record of a unit that held `before` and was programmed and verified.
std::string Verified(const std::string& before)
{
    return "2026-12-15T12:00:00Z,PD0000042,0x20," + before + ",340A4584,yes,Transfer settings successfully\n";
}

struct LogFixture : CliFixture {
    LogFixture() { std::ofstream(Path("unit.cfg"), std::ios::binary) << kConfig; }
    std::string log = Path("log.csv");
    // A line on `world` (the options after --simulate), then `more` options of the line.
    CliRun Line(const std::vector<std::string>& world, const std::vector<std::string>& more = {})
    {
        std::vector<std::string> args{"--simulate"};
        args.insert(args.end(), world.begin(), world.end());
        args.insert(args.end(), {"write", Path("unit.cfg"), "--repeat", "--log", log});
        args.insert(args.end(), more.begin(), more.end());
        return Run(args);
    }
};

// A unit answers 20 transactions here, past its verify and a few looks after it, so a bounce
// can come while the line makes sure it is seated or while it waits for it to go.
TEST(CliLine, ABouncingContactIsNeitherANewBridgeNorAGoneOne)
{
    struct Case {
        std::string what;
        std::string bounceAfter;  // transactions to the bridge before its contact lifts once
    };
    const std::vector<Case> cases = {
        {"as it is seated, right after Connect found it", "1"},
        {"while the line waits for it to go, at the first look after its verify", "10"},
        {"while the line waits for it to go, a few looks later", "13"},
    };
    for (const Case& c : cases) {
        LogFixture cli;
        const CliRun run = cli.Line({"--fault", "bounce=" + c.bounceAfter, "--line", "00FF0000:stays=20,11223344:stays=20"},
                                    {"--count", "2"});
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
        EXPECT_EQ(ReadFile(cli.log), kHeader + Verified("00FF0000") + Verified("11223344"))
            << c.what << ": each unit is programmed and recorded once, with what it held";
    }
}

TEST(CliLine, TheLineWritesOnlyIntoItsOwnLogs)
{
    const std::string earlier = "2026-12-15T11:59:00Z,PD0000042,0x20,3A0A45FF,340A4584,yes,Transfer settings successfully";
    const std::string panel = "2026-12-15T11:59:00Z,PD0000042,0x20,3A0A45FF,340A4584,no,12\" panel: rework";
    const std::string utf16 = std::string("\xFF\xFE", 2) + [] {
        std::string wide;
        for (char c : kHeader) wide += std::string{c, '\0'};
        return wide;
    }();
    struct Case {
        std::string what;
        std::string before;  // the file's bytes; none when empty
        bool taken;          // else refused, its bytes untouched
        std::string added;   // what a taken file gets before the new record
    };
    const std::vector<Case> cases = {
        {"no file", "", true, kHeader},
        {"a log whose last line end an editor dropped", kHeader + earlier, true, "\n"},
        {"a log with a quote inside a field", kHeader + panel, true, "\n"},
        {"a log with a quote inside a field, then more", kHeader + panel + "\n" + earlier + "\n", true, ""},
        {"a log whose last record a crash cut", kHeader + earlier.substr(0, 40), true, ",,,torn record: cut short when written\n"},
        {"a header a crash cut", kHeader.substr(0, 12), true, kHeader.substr(12)},
        {"a text that is no log", "12\" panel\n", false, ""},
        {"a log saved as UTF-16", utf16, false, ""},
        {"a configuration profile", kConfig, false, ""},
        {"a log with another header", "time,serial,bridge\n" + earlier + "\n", false, ""},
    };
    for (const Case& c : cases) {
        LogFixture cli;
        if (!c.before.empty()) std::ofstream(cli.log, std::ios::binary) << c.before;
        const CliRun run = cli.Line({"--line", "01FF0000"}, {"--count", "1"});
        if (c.taken) {
            EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
            EXPECT_EQ(ReadFile(cli.log), c.before + c.added + Verified("01FF0000")) << c.what;
        } else {
            EXPECT_EQ(run.status, 2) << c.what;
            EXPECT_EQ(ReadFile(cli.log), c.before) << c.what << ": a file that is not the line's was changed";
            EXPECT_EQ(run.err, "pendrel-cli: " + cli.log + " is not a production log: it does not begin with the log's "
                               "header line (time,dongle,bridge,before,written,verified,message). It is left as it "
                               "is; give a new file or a log that a line wrote\n")
                << c.what;
        }
    }
}

TEST(CliLine, ASecondLineOnTheSameLogIsRefusedAtOnce)
{
    LogFixture cli;
    const cli::ProductionLog first(cli.log, "torn");  // the first line, holding its log
    ASSERT_TRUE(first.ok());
    const CliRun second = cli.Line({"--line", "01FF0000"}, {"--count", "1"});
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.err, "pendrel-cli: the log file " + cli.log +
                              " is in use by another production line (or another program): one log takes one line at a time\n");
    EXPECT_EQ(ReadFile(cli.log), kHeader) << "the second line wrote into the first one's log";
    EXPECT_EQ(cli.sleeps, 0) << "the second line waited before it was refused";
}

// The disk does not confirm the second record: it may well be in the file, but the line cannot
// say that it is safe, and says so rather than that it could not be written.
TEST(CliLine, ARecordTheDiskDoesNotConfirmStopsTheLineAndSaysSo)
{
    const std::string unsafe = " its record was written to the log file LOG, but the disk did not confirm that it is "
                               "stored: the record may be in the file but is not known to be safe; the line stops";
    struct Case {
        std::string second;   // the second unit
        std::string record;   // its record
        std::string message;  // with LOG for the log's path
        std::string err;      // what precedes the message on standard error
    };
    const std::vector<Case> cases = {
        {"11223344", Verified("11223344"), "bridge 0x20 was programmed and verified, and" + unsafe, ""},
        {"11223344:corrupts",
         "2026-12-15T12:00:00Z,PD0000042,0x20,11223344,340A4584,no,Error when transferring the settings\n",
         "bridge 0x20 was not programmed and verified;" + unsafe,
         "pendrel-cli: Error when transferring the settings\n"},
    };
    for (const Case& c : cases) {
        LogFixture cli;
        int syncs = 0;
        // The header and the first record reach the disk; nothing after them is confirmed.
        cli.syncToDisk = [&syncs](std::intptr_t handle) { return ++syncs <= 2 && cli::SyncToDisk(handle); };
        const CliRun run = cli.Line({"--line", "00FF0000," + c.second}, {"--count", "3", "--json"});
        std::string message = c.message;
        message.replace(message.find("LOG"), 3, cli.log);
        EXPECT_EQ(run.status, 2) << c.second;
        EXPECT_EQ(run.err, c.err + "pendrel-cli: " + message + "\n") << c.second;
        EXPECT_NE(run.out.find("\"bridges\": 2, "), std::string::npos) << c.second << ": " << run.out;
        EXPECT_NE(run.out.find("\"message\": " + cli::JsonString(message)), std::string::npos) << c.second << ": " << run.out;
        EXPECT_EQ(ReadFile(cli.log), kHeader + Verified("00FF0000") + c.record) << c.second;
    }
}

// Every way the line stops: one JSON object on standard output, whose message is the line on
// standard error.
TEST(CliLine, EveryStopGivesOneJsonObjectWithItsMessage)
{
    struct Case {
        std::string what;
        std::vector<std::string> world;
        std::vector<std::string> more;
        int status;
        std::string message;  // with LOG for the log's path
    };
    const std::string kNoDongle = "No or invalid USB-Dongle found.";
    const std::vector<Case> cases = {
        {"the dongle lost mid-line", {"--line", "00FF0000,11223344", "--fault", "unplug-after=90"}, {}, 3, kNoDongle},
        {"no dongle at the start", {"--dongles", "0"}, {}, 3, kNoDongle},
        {"a bridge that failed, then the count", {"--line", "00FF0000:corrupts"}, {"--count", "1"}, 1,
         "Error when transferring the settings"},
        {"a trace file that cannot be written", {"--trace", "DIR/none/trace.txt"}, {}, 2,
         "cannot write the trace file DIR/none/trace.txt"},
        {"a log that is not a log", {}, {}, 2, "LOG is not a production log"},
    };
    for (const Case& c : cases) {
        LogFixture cli;
        const auto placed = [&](std::string text) {
            if (text.starts_with("LOG")) text.replace(0, 3, cli.log);
            if (const auto at = text.find("DIR/"); at != std::string::npos) text.replace(at, 3, cli.dir.path().string());
            return text;
        };
        if (c.message.starts_with("LOG")) std::ofstream(cli.log) << "[switch_0]\nmode=3\n";
        std::vector<std::string> world, more = c.more;
        for (const std::string& w : c.world) world.push_back(placed(w));
        more.push_back("--json");
        const CliRun run = cli.Line(world, more);
        const std::string message = placed(c.message);
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
        EXPECT_EQ(Lines(run.out).size(), 1u) << c.what << ": " << run.out;
        EXPECT_EQ(run.out.rfind("{\"command\": \"write\"", 0), 0u) << c.what << ": " << run.out;
        const std::string json = cli::JsonString(message);
        EXPECT_NE(run.out.find("\"message\": " + json.substr(0, json.size() - 1)), std::string::npos)
            << c.what << ": " << run.out;
        EXPECT_NE(run.err.find("pendrel-cli: " + message), std::string::npos) << c.what << ": " << run.err;
    }
}

}  // namespace
}  // namespace pendrel::test
