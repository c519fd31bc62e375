// One dongle, one program: a dongle that another program holds is left alone with exit status 6;
// --dongle chooses one among several; scan lists them all with who holds each, and among several
// without a choice the list is its answer.

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#endif

#include <fstream>

#include <gtest/gtest.h>

#include "cli/CliFixture.h"
#include "cli/CliOptions.h"
#include "cli/DongleList.h"
#ifndef _WIN32
#include "cli/LineProcess.h"
#endif
#include "device/DongleClaim.h"
#include "device/ProductIds.h"
#include "support/FileText.h"
#include "support/ForwardingKit.h"

namespace pendrel::test {
namespace {

constexpr const char* kInUse = "pendrel-cli: The USB-Dongle is in use by another program. Close that program first.\n";
constexpr const char* kTooMany = "pendrel-cli: Too many USB-Dongles found. Please connect only one.\n";
constexpr const char* kChoose = "2 dongles are attached. To scan the bus of one, name it: pendrel-cli --dongle SERIAL scan\n";

// What --verbose says of claims in the test's own space.
std::string SpaceNote(const ClaimSpace& space)
{
    return "dongles are claimed in a space of their own, " + space.Root() +
           " (PENDREL_CLAIM_SPACE): other programs do not meet these claims\n";
}

struct ClaimCase {
    std::vector<std::string> args;  // "CFG" and "LOG" stand for files of the test
    int status;
    std::string out;  // whole standard output; "*" for any
    std::string err;  // whole standard error; SPACE: what --verbose says of the test's claim space
};

// Another program holds the simulated dongle PD0000042 (its claim is taken in the test's space).
TEST(CliClaims, ADongleThatAnotherProgramHoldsIsLeftAlone)
{
    const std::string sim = "--simulate";
    const ClaimCase cases[] = {
        // --verbose would show any report sent to the dongle: there is none.
        {{"--verbose", sim, "read"}, 6, "", std::string("SPACE") + kInUse},
        {{sim, "--line", "01FF0000", "write", "CFG", "--repeat", "--log", "LOG", "--count", "1"}, 6, "", kInUse},
        {{"--json", sim, "read"}, 6,
         R"({"command": "read", "message": "The USB-Dongle is in use by another program. Close that program first.", )"
         R"("ok": false, "status": 6})" "\n", kInUse},
        // Without a choice the rule of one dongle comes first, and neither is kept.
        {{sim, "--dongles", "2", "read"}, 3, "", kTooMany},
        {{sim, "--dongles", "2", "--dongle", "PD0000043", "read"}, 0, "*", ""},
        // For scan the list of several is the answer, with how to scan one of them.
        {{sim, "--dongles", "2", "scan"}, 0,
         std::string("Dongle PD0000042: model A, this user may open it, in use by another program\n"
                     "Dongle PD0000043: model A, this user may open it, free\n") + kChoose, ""},
        {{"--verbose", sim, "--dongles", "2", "scan"}, 0, "*", "SPACE"},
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
        std::string err = c.err;
        if (err.starts_with("SPACE")) err.replace(0, 5, SpaceNote(cli.claims));
        EXPECT_EQ(run.err, err) << line;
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
              R"("usedHere": false}], "message": "2 dongles are attached. To scan the bus of one, name it: pendrel-cli )"
              R"(--dongle SERIAL scan", "ok": true, "status": 0})" "\n");
}

// Whether another program holds a dongle, and that this cannot be told (its claim could not be
// tried), which is neither "free" nor "in use".
TEST(CliClaims, TheListSaysWhoHoldsEachDongleOrThatItCannotTell)
{
    const struct {
        AttachedDongle dongle;
        std::string text;
        std::string json;
    } cases[] = {
        {{"PD1", ProductIdA, "", true, false, false, false}, "free", R"("inUse": false)"},
        {{"PD1", ProductIdA, "", true, false, true, false}, "in use by another program", R"("inUse": true)"},
        {{"PD1", ProductIdA, "", true, false, false, true}, "unknown whether another program holds it", R"("inUse": null)"},
        {{"PD1", ProductIdA, "", true, true, false, false}, "used by this command", R"("inUse": false)"},
    };
    const cli::CliTexts texts(kLanguageEnglishUs, {});
    for (const auto& c : cases) {
        EXPECT_EQ(cli::DongleListText({c.dongle}, texts), "Dongle PD1: model A, this user may open it, " + c.text + "\n");
        EXPECT_NE(cli::DongleListJson({c.dongle}).find(c.json), std::string::npos) << c.text;
    }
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
    EXPECT_EQ(refused.err, SpaceNote(cli.claims) + kInUse);
    EXPECT_EQ(cli.Run({"--simulate", "--dongles", "2", "--dongle", "PD0000043", "read"}).status, 0);

    ASSERT_EQ(kill(line, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(line, &status, 0), line);
    EXPECT_EQ(cli.Run({"--simulate", "read"}).status, 0) << "the killed line's claim outlived it";
}
#endif

}  // namespace
}  // namespace pendrel::test
