// One dongle, one program: a dongle that another program holds is left alone with exit status 6;
// --dongle chooses one among several; scan lists them all with who holds each.

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#endif

#include <fstream>

#include <gtest/gtest.h>

#include "cli/CliFixture.h"
#include "cli/CliOptions.h"
#ifndef _WIN32
#include "cli/LineProcess.h"
#endif
#include "device/DongleClaim.h"
#include "support/FileText.h"
#include "support/ForwardingKit.h"

namespace pendrel::test {
namespace {

constexpr const char* kInUse = "pendrel-cli: The USB-Dongle is in use by another program. Close that program first.\n";
constexpr const char* kTooMany = "pendrel-cli: Too many USB-Dongles found. Please connect only one.\n";

struct ClaimCase {
    std::vector<std::string> args;  // "CFG" and "LOG" stand for files of the test
    int status;
    std::string out;  // whole standard output; "*" for any
    std::string err;  // whole standard error
};

// Another program holds the simulated dongle PD0000042 (its claim is taken in the test's space).
TEST(CliClaims, ADongleThatAnotherProgramHoldsIsLeftAlone)
{
    const std::string sim = "--simulate";
    const ClaimCase cases[] = {
        // --verbose would show any report sent to the dongle: there is none.
        {{"--verbose", sim, "read"}, 6, "", kInUse},
        {{sim, "--line", "01FF0000", "write", "CFG", "--repeat", "--log", "LOG", "--count", "1"}, 6, "", kInUse},
        {{"--json", sim, "read"}, 6,
         R"({"command": "read", "message": "The USB-Dongle is in use by another program. Close that program first.", )"
         R"("ok": false, "status": 6})" "\n", kInUse},
        // Without a choice the rule of one dongle comes first, and neither is kept.
        {{sim, "--dongles", "2", "read"}, 3, "", kTooMany},
        {{sim, "--dongles", "2", "--dongle", "PD0000043", "read"}, 0, "*", ""},
        {{sim, "--dongles", "2", "scan"}, 3,
         "Dongle PD0000042: model A, this user may open it, in use by another program\n"
         "Dongle PD0000043: model A, this user may open it, free\n", kTooMany},
        {{sim, "--dongles", "2", "--dongle", "PD0000042", "scan"}, 6,
         "Dongle PD0000042: model A, this user may open it, in use by another program\n"
         "Dongle PD0000043: model A, this user may open it, free\n", kInUse},
        {{sim, "--dongles", "2", "--dongle", "PD0000043", "scan"}, 0,
         "Dongle PD0000042: model A, this user may open it, in use by another program\n"
         "Dongle PD0000043: model A, this user may open it, used by this command\n"
         "ADDRESS  BUS   ANSWERS\n0x20     0x40  yes, taken as the bridge\n", ""},
        {{sim, "--dongle", "PD0000099", "read"}, 3, "",
         "pendrel-cli: No USB-Dongle with the serial number PD0000099 is attached.\n"},
    };
    for (const ClaimCase& c : cases) {
        CliFixture cli;
        cli.claims = ClaimSpace::At(cli.Path("claims"));
        const ClaimAttempt other = TakeClaim(cli.claims, "sim-serial-PD0000042");
        ASSERT_EQ(other.outcome, ClaimAttempt::Outcome::Taken);
        std::ofstream(cli.Path("unit.cfg")) << "[switch_0]\nmode=3\n";
        std::string line;
        std::vector<std::string> args = c.args;
        for (auto& a : args) {
            line += a + " ";
            if (a == "CFG") a = cli.Path("unit.cfg");
            if (a == "LOG") a = cli.Path("line.csv");
        }
        const CliRun run = cli.Run(args);
        EXPECT_EQ(run.status, c.status) << line;
        if (c.out != "*") {
            EXPECT_EQ(run.out, c.out) << line;
        }
        EXPECT_EQ(run.err, c.err) << line;
    }
}

TEST(CliClaims, JsonOfScanListsEveryDongleWithWhoHoldsIt)
{
    CliFixture cli;
    cli.claims = ClaimSpace::At(cli.Path("claims"));
    const ClaimAttempt other = TakeClaim(cli.claims, "sim-serial-PD0000043");
    const CliRun run = cli.Run({"--json", "--simulate", "--dongles", "2", "--product", "D", "scan"});
    EXPECT_EQ(run.out,
              R"({"command": "scan", "dongles": 2, "attached": [{"serial": "PD0000042", "product": "D", "mayOpen": true, )"
              R"("inUse": false, "usedHere": false}, {"serial": "PD0000043", "product": "D", "mayOpen": true, "inUse": true, )"
              R"("usedHere": false}], "message": "Too many USB-Dongles found. Please connect only one.", "ok": false, "status": 3})"
              "\n");
}

// A kit of the eight operations only, as the kit library is: it opens the one dongle it finds.
class OneDongleKit final : public ForwardingKit {
public:
    using ForwardingKit::ForwardingKit;
};

TEST(CliClaims, AKitThatOpensOneDongleOnlyRefusesAChoice)
{
    SimKit sim(SimConfig{}, std::make_unique<ManualSimClock>());
    CliFixture cli;
    cli.realKit = [&] { return std::make_unique<OneDongleKit>(sim); };
    const CliRun chosen = cli.Run({"--dongle", "PD0000042", "read"});
    EXPECT_EQ(chosen.status, 2);
    EXPECT_EQ(chosen.err, "pendrel-cli: The dongle kit library opens one USB-Dongle only and cannot choose one by its "
                          "serial number. Attach only one dongle and leave out --dongle.\n");
    EXPECT_TRUE(sim.Trace().Entries().empty()) << "a report went to the dongle";
    EXPECT_EQ(cli.Run({"read"}).status, 0) << "without --dongle the kit serves as before";
}

TEST(CliClaims, DongleOptionTakesASerialNumber)
{
    const std::pair<std::vector<std::string>, std::string> errors[] = {
        {{"read", "--dongle"}, "--dongle: missing value"},
        {{"--dongle", "", "read"}, "--dongle : expected a serial number as 'pendrel-cli scan' lists it"},
        {{"--dongle", "PD\x1b[2J", "read"}, "--dongle PD\x1b[2J: expected a serial number as 'pendrel-cli scan' lists it"},
        {{"decode", "340A4584", "--dongle", "PD1"}, "unknown option --dongle for decode"},
    };
    for (const auto& [args, message] : errors) {
        CliFixture cli;
        const CliRun run = cli.Run(args);
        EXPECT_EQ(run.status, 2) << message;
        EXPECT_EQ(run.err, "pendrel-cli: " + message + " (try 'pendrel-cli --help')\n");
    }
    const std::vector<std::string> before = {"--dongle=PD1", "read"}, after = {"write", "--block", "01FF0000", "--dongle", "PD 2"};
    EXPECT_EQ(std::get<cli::CliOptions>(cli::ParseCliOptions(before)).dongle, "PD1");
    EXPECT_EQ(std::get<cli::CliOptions>(cli::ParseCliOptions(after)).dongle, "PD 2");
}

#ifndef _WIN32
// Two real processes: a production line holds its dongle while it runs, a second program is turned
// away from it but may use the other dongle, and the line's claim dies with it under kill -9.
TEST(CliClaims, TwoProgramsMeetOverOneDongleAndAKilledOneLetsGo)
{
    CliFixture cli;
    const std::string config = cli.Path("unit.cfg"), log = cli.Path("line.csv");
    std::ofstream(config) << "[switch_0]\nmode=3\n";
    const pid_t line =
        StartLine({"--dongles", "2", "--line", "01FF0000"}, config, log, {"--poll", "20", "--dongle", "PD0000042"});
    ASSERT_NE(line, 0);
    // Its one unit is recorded once it is programmed: by then it holds the dongle.
    for (int i = 0; i < 250 && ReadFile(log).find("\n20") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(ReadFile(log).find("PD0000042"), std::string::npos) << ReadFile(log);

    cli.claims = ClaimSpace::At(ClaimSpaceOf(log));
    const CliRun refused = cli.Run({"--verbose", "--simulate", "--dongles", "2", "--dongle", "PD0000042", "read"});
    EXPECT_EQ(refused.status, 6);
    EXPECT_EQ(refused.err, kInUse);
    EXPECT_EQ(cli.Run({"--simulate", "--dongles", "2", "--dongle", "PD0000043", "read"}).status, 0);

    ASSERT_EQ(kill(line, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(line, &status, 0), line);
    EXPECT_EQ(cli.Run({"--simulate", "read"}).status, 0) << "the killed line's claim outlived it";
}
#endif

}  // namespace
}  // namespace pendrel::test
