// The production line: several simulated bridges one after another, one that fails to verify,
// one taken away in the middle of its write; every bridge one flushed log line; Ctrl-C; a log
// lost or full under the line stops it.

#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "cli/CliFixture.h"
#include "cli/Json.h"
#include "device/I2cTransport.h"
#include "support/FileText.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace pendrel::test {
namespace {

// Runs write --repeat inside the test process against simulated bridges and compares the exit
// status, the outputs and the log's exact text. LineFixture saves a profile that encodes to the
// block 340A4584, and Produce puts the command line together around it. A test that must act in
// the middle of a run places its own SimKit in cli.world and a callback in cli.interrupted before
// the run starts; the line calls back as it works, and the callback looks at the bridge or takes
// the log away. The tests outside Windows make the log fail under the line, by losing its path or
// by limiting its size.
constexpr const char* kConfig =
    "[switch_0]\r\naddress_type=1\r\naddress=5\r\nmode=4\r\nscene=3\r\n[switch_1]\r\naddress_type=2\r\ngroup=2\r\nmode=3\r\nscene=3\r\n";

struct LineFixture : CliFixture {
    // Binary mode keeps the profile's CRLF line ends as they are on every platform.
    LineFixture() { std::ofstream(Path("unit.cfg"), std::ios::binary) << kConfig; }
    // Produce reads this when it is called, so a test may point it at another path first.
    std::string log = Path("log.csv");
    // Sets no --count itself: a test ends its run through `extra` or through cli.interrupted.
    CliRun Produce(const std::string& line, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args{"--simulate", "--line", line, "write", Path("unit.cfg"), "--repeat",
                                      "--log", log, "--poll", "100"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    }
};

// Two good units surround two that fail in different ways: one gives back other bytes at its
// verify, the other leaves after 8 transactions. The line has to go on past both failures to reach
// the fourth.
TEST(CliProduction, EveryBridgeOfTheLineGetsItsRecord)
{
    LineFixture cli;
    const CliRun run = cli.Produce("00FF0000,11223344:corrupts,3A0A45FF:stays=8,01FF0000", {"--count", "4"});
    const std::string ok = "Transfer settings successfully";
    const std::string header = "time,dongle,bridge,before,written,verified,message\n";
    // The fifth column reads 340A4584 in the failed rows too: it is the block the line set out to
    // write, not what the bridge holds afterwards.
    const std::string records =
        "2026-12-15T12:00:00Z,PD0000042,0x20,00FF0000,340A4584,yes," + ok + "\n"
        "2026-12-15T12:00:00Z,PD0000042,0x20,11223344,340A4584,no,Error when transferring the settings\n"
        "2026-12-15T12:00:00Z,PD0000042,0x20,3A0A45FF,340A4584,no,Error when transferring the settings\n"
        "2026-12-15T12:00:00Z,PD0000042,0x20,01FF0000,340A4584,yes," + ok + "\n";
    EXPECT_EQ(ReadFile(cli.Path("log.csv")), header + records);
    EXPECT_EQ(run.out, records) << "standard output shows each record as it is made";
    EXPECT_EQ(run.err, "pendrel-cli: Error when transferring the settings\n"
                       "pendrel-cli: Error when transferring the settings\n");
    // The third unit, gone in mid-write, would give status 5 on its own, as the next test shows;
    // the second unit failed earlier, so its 1 stands.
    EXPECT_EQ(run.status, 1) << "the first failure, a bridge that verified other bytes, gives the status";
    EXPECT_GT(cli.sleeps, 0) << "the line waited between bridges";
}

TEST(CliProduction, ABridgeGoneMidWriteIsATransferFailureAndTheLogAppends)
{
    LineFixture cli;
    // The file begins with the log's header, so the line accepts it, adds no second header and
    // leaves the odd row below it untouched.
    std::ofstream(cli.Path("log.csv"), std::ios::binary) << "time,dongle,bridge,before,written,verified,message\nearlier line\n";
    const CliRun run = cli.Produce("3A0A45FF:stays=8,00FF0000", {"--count", "2", "--json"});
    // The verified second bridge does not clear the first one's failure.
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(ReadFile(cli.Path("log.csv")),
              "time,dongle,bridge,before,written,verified,message\nearlier line\n"
              "2026-12-15T12:00:00Z,PD0000042,0x20,3A0A45FF,340A4584,no,Error when transferring the settings\n"
              "2026-12-15T12:00:00Z,PD0000042,0x20,00FF0000,340A4584,yes,Transfer settings successfully\n");
    // With --json the records go only to the log, and standard output holds this one object.
    // JsonString supplies the quotes around the paths.
    EXPECT_EQ(run.out, "{\"command\": \"write\", \"file\": " + cli::JsonString(cli.Path("unit.cfg")) +
                           ", \"block\": \"340A4584\", \"bridges\": 2, \"verified\": 1, \"failed\": 1, \"log\": " +
                           cli::JsonString(cli.Path("log.csv")) +
                           ", \"message\": \"Error when transferring the settings\", \"ok\": false, \"status\": 5}\n")
        << "the message of the first bridge that failed says why";
}

TEST(CliProduction, CtrlCEndsAfterTheCurrentBridgeWithItsRecordWritten)
{
    LineFixture cli;
    // std::get throws if the options did not parse, so a mistake in them fails the test here
    // instead of running another world.
    const auto world = std::get<DemoOptions>(ParseDemoOptions(std::vector<std::string>{"--line", "00FF0000,11223344"}));
    // The test shares this SimKit with the run, which is how the callback below can see the
    // bridge's block while the line is working.
    cli.world = std::make_shared<SimKit>(world.world, std::make_unique<ManualSimClock>());
    // Ctrl-C comes as soon as the first bridge holds the new block, before its verify: the
    // bridge is still verified and logged, and the second is never started.
    cli.interrupted = [&cli] { return cli.world->Bus()->Block() == BridgeBlock{0x34, 0x0A, 0x45, 0x84}; };
    const CliRun run = cli.Produce("00FF0000");  // the shared world above is the line
    // Being interrupted is a normal end for a line, so with no failed bridge the status is 0.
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
    // Calls Run directly because Produce would pass --line, while this world has no bridge at all.
    const CliRun run = cli.Run({"--simulate", "--bridge", "none", "write", cli.Path("unit.cfg"), "--repeat", "--log",
                                cli.Path("log.csv")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "") << "an empty bus is what a waiting line expects";
    // The header is written before the first bridge comes, so even a line that made nothing leaves
    // a valid log.
    EXPECT_EQ(ReadFile(cli.Path("log.csv")), "time,dongle,bridge,before,written,verified,message\n");
}

TEST(CliProduction, ALostDongleOrAnUnwritableLogEndsTheLineWithItsStatus)
{
    LineFixture cli;
    const CliRun lost = cli.Run({"--simulate", "--dongles", "0", "write", cli.Path("unit.cfg"), "--repeat", "--log",
                                 cli.Path("log.csv")});
    EXPECT_EQ(lost.status, 3);
    EXPECT_EQ(lost.err, "pendrel-cli: No or invalid USB-Dongle found.\n");
    // The parent folder does not exist and the line does not create it, so opening the log fails.
    const std::string folder = cli.Path("no-such-folder/log.csv");
    const CliRun unwritable = cli.Run({"--simulate", "write", cli.Path("unit.cfg"), "--repeat", "--log", folder});
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_EQ(unwritable.err, "pendrel-cli: " + folder + ": the log file cannot be written\n");
}

// A log removed or replaced under a running line: Windows does not let anyone remove or rename a
// file that the line holds open, nor its folder.
#ifndef _WIN32
TEST(CliProduction, ALogLostUnderTheLineStopsItAndSaysWhatBecameOfTheBridge)
{
    namespace fs = std::filesystem;
    const std::string ok = "Transfer settings successfully";
    const std::string first = "2026-12-15T12:00:00Z,PD0000042,0x20,00FF0000,340A4584,yes," + ok + "\n";
    // Ends with the newline of standard error; the JSON case below cuts that off, since its
    // message has none.
    const std::string gone = " (the file is no longer at that path: removed, replaced, or its folder or disk gone): the line stops\n";
    struct Case {
        std::string what;
        std::string line;
        // Takes the log's path away while the line holds the file open. On POSIX a write through
        // the open handle would still succeed, so the loss shows only by looking at the path
        // again.
        std::function<void(const fs::path&)> lose;
        bool json;
        std::string out;  // with LOG for the log's path
        std::string err;
    };
    const std::vector<Case> cases = {
        {"log removed", "00FF0000,11223344", [](const fs::path& log) { fs::remove(log); }, false,
         first + "2026-12-15T12:00:00Z,PD0000042,0x20,11223344,340A4584,yes," + ok + "\n",
         "pendrel-cli: bridge 0x20 was programmed and verified, but its record could not be written to the log file LOG" + gone},
        {"log removed from under a bridge that failed", "00FF0000,11223344:corrupts",
         [](const fs::path& log) { fs::remove(log); }, false,
         first + "2026-12-15T12:00:00Z,PD0000042,0x20,11223344,340A4584,no,Error when transferring the settings\n",
         "pendrel-cli: Error when transferring the settings\n"
         "pendrel-cli: bridge 0x20 was not programmed and verified, and its record could not be written to the log file LOG" + gone},
        {"folder replaced", "00FF0000,11223344",
         [](const fs::path& log) {
             // The open log moves along to old/log.csv, and an empty folder takes the old name:
             // the folder in the log's path exists again, but the file does not.
             fs::rename(log.parent_path(), log.parent_path().parent_path() / "old");
             fs::create_directory(log.parent_path());
         },
         true,
         "{\"command\": \"write\", \"file\": FILE, \"block\": \"340A4584\", \"bridges\": 2, \"verified\": 2, \"failed\": 0, "
         "\"log\": \"LOG\", \"message\": \"bridge 0x20 was programmed and verified, but its record could not be written to "
         "the log file LOG" + gone.substr(0, gone.size() - 1) + "\", \"ok\": false, \"status\": 2}\n",
         "pendrel-cli: bridge 0x20 was programmed and verified, but its record could not be written to the log file LOG" + gone},
    };
    for (const Case& c : cases) {
        LineFixture cli;
        // The log gets a folder of its own so that one case can rename it while unit.cfg, one
        // level up, stays where it is.
        fs::create_directory(cli.Path("line"));
        cli.log = cli.Path("line/log.csv");
        const auto world = std::get<DemoOptions>(ParseDemoOptions(std::vector<std::string>{"--line", c.line}));
        cli.world = std::make_shared<SimKit>(world.world, std::make_unique<ManualSimClock>());
        // The line calls the callback repeatedly, and the block can match more than once. Without
        // this flag the folder case would rename a second time onto the filled `old` folder, which
        // throws.
        bool lost = false;
        // Lost once the first bridge is programmed and logged, while the line waits for it to go.
        cli.interrupted = [&] {
            if (!lost && cli.world->Bus()->Block() == BridgeBlock{0x34, 0x0A, 0x45, 0x84}) {
                c.lose(cli.log);
                lost = true;
            }
            // Losing the log must stop the line by itself, so the callback does not ask for an
            // end.
            return false;
        };
        // The bridges come from cli.world, set above; --count 2 keeps the run finite.
        const CliRun run = cli.Produce(c.line, c.json ? std::vector<std::string>{"--count", "2", "--json"}
                                                      : std::vector<std::string>{"--count", "2"});
        const auto named = [&](std::string text) {
            // FILE turns into a JSON string with its own quotes, while LOG turns into the bare
            // path, because the expected texts put it inside a message or inside quotes already.
            for (const auto& [name, value] : {std::pair{"FILE", cli::JsonString(cli.Path("unit.cfg"))}, {"LOG", cli.log}})
                for (std::size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, std::strlen(name), value);
            return text;
        };
        // The lost log outranks the bridge's result: the corrupting unit alone would have given
        // status 1.
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_EQ(run.out, named(c.out)) << c.what << ": the bridge in work is counted and shown";
        EXPECT_EQ(run.err, named(c.err)) << c.what;
        // Walks the renamed folder as well, so the second record may be neither in the moved log
        // nor in a new file at the old path.
        for (const auto& entry : fs::recursive_directory_iterator(cli.dir.path()))
            EXPECT_EQ(ReadFile(entry.path()).find("11223344"), std::string::npos) << c.what << ": " << entry.path();
    }
}

// The disk takes no more of any file than `bytes`, as a full disk would, while this lives.
class FileSizeLimit {
public:
    // The limit holds for the whole process, so an object should live only around the run it is
    // meant for. A write that crosses the limit stores the bytes up to it, and the next one fails.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
        rlimit limit = saved_;
        // Only the soft limit drops; a process without privileges could not raise a lowered hard
        // limit again.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Lifts the limit before giving SIGXFSZ its old handling back, so the signal stays ignored for
    // as long as a write could still raise it.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    // A copy would restore the saved limit and handler a second time, perhaps in the middle of
    // another object's life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST(CliProduction, AFullDiskStopsTheLineAndTheNextLineMendsTheTornRecord)
{
    LineFixture cli;
    const std::string header = "time,dongle,bridge,before,written,verified,message\n";
    const std::string ok = ",340A4584,yes,Transfer settings successfully\n";
    const std::string first = "2026-12-15T12:00:00Z,PD0000042,0x20,00FF0000" + ok;
    const std::string second = "2026-12-15T12:00:00Z,PD0000042,0x20,11223344" + ok;
    // Declared outside the block so that the limit is gone before the checks and the second run
    // write anything.
    CliRun run;
    {
        // Room for the header, the first record and 40 bytes of the second.
        FileSizeLimit full(header.size() + first.size() + 40);
        run = cli.Produce("00FF0000,11223344", {"--count", "2", "--json"});
    }
    const std::string message = "bridge 0x20 was programmed and verified, but its record could not be written to the log file " +
                                cli.log + " (the write to the disk failed): the line stops";
    EXPECT_EQ(run.status, 2);
    // Both units count as verified and none as failed, yet ok is false: the bridges are fine, and
    // only the record is missing.
    EXPECT_EQ(run.out, "{\"command\": \"write\", \"file\": " + cli::JsonString(cli.Path("unit.cfg")) +
                           ", \"block\": \"340A4584\", \"bridges\": 2, \"verified\": 2, \"failed\": 0, \"log\": " +
                           cli::JsonString(cli.log) + ", \"message\": " + cli::JsonString(message) +
                           ", \"ok\": false, \"status\": 2}\n")
        << "one JSON object, which counts the bridge whose record was lost";
    EXPECT_EQ(run.err, "pendrel-cli: " + message + "\n");
    // 40 bytes reach into the fourth column: time, dongle and bridge with their commas take 36, so
    // the torn row ends in 1122, half of 11223344.
    EXPECT_EQ(ReadFile(cli.log), header + first + second.substr(0, 40));

    // Runs without the limit on the same log, as a line started after space was freed would.
    const CliRun next = cli.Produce("01FF0000", {"--count", "1"});
    EXPECT_EQ(next.status, 0) << next.err;
    // The three commas close the cut column 1122 and leave written and verified empty, so the note
    // lands in the message column and the row has its seven fields.
    EXPECT_EQ(ReadFile(cli.log), header + first + second.substr(0, 40) + ",,,torn record: cut short when written\n" +
                                     "2026-12-15T12:00:00Z,PD0000042,0x20,01FF0000" + ok)
        << "the torn record keeps its columns and says that it is torn";
}
#endif

}  // namespace
}  // namespace pendrel::test
