/*
 * Steps the firmware in this thread and checks its replies in two ways: against the simulated kit,
 * which gets the same reports in the same order, and against fixed bytes in scripts that mix
 * reports with control commands. World turns option strings into the configuration both sides are
 * built from, Report and Session build what is sent, and Hex turns replies into text, so that a
 * missing reply compares like any other. Both sides keep state from one report to the next, so the
 * order of the steps is part of what is tested.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "device/kits/sim/DemoOptions.h"
#include "gadget/FirmwareLink.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// The world that pendrel-programmer-demo makes of these options.
SimConfig World(std::vector<std::string> options) {
    auto parsed = ParseDemoOptions(options);
    // ADD_FAILURE only records the failure. With bad options the std::get below then throws
    // std::bad_variant_access, so the test ends instead of going on with a wrong world.
    if (!std::holds_alternative<DemoOptions>(parsed)) ADD_FAILURE() << "bad world options";
    return std::get<DemoOptions>(parsed).world;
}

Bytes Report(std::size_t size, std::initializer_list<std::uint8_t> head) {
    // The bytes after `head` stay zero: Report(8, {0x03, 0x02, 0x41}) is 03 02 41 00 00 00 00 00.
    // `head` must not be longer than `size`, because the copy does not check for room.
    Bytes report(size, 0);
    std::copy(head.begin(), head.end(), report.begin());
    return report;
}

struct Sent {
    int pipe;
    Bytes report;
};

// The reports of a Connect, a write with verify and a read, for a model of `size`-byte reports on
// `pipe`; and some that a dongle must not take.
std::vector<Sent> Session(std::size_t size, int pipe) {
    const auto on = [&](std::initializer_list<std::uint8_t> head) { return Sent{pipe, Report(size, head)}; };
    // The address byte is the 7-bit address shifted left by one, with the low bit set for a read:
    // 0x20 gives 0x41 to read and 0x40 to write, 0x50 gives 0xA0 to write. The low bits of a
    // write's second byte count what follows, so 0xC6 covers the six bytes from 0x40 to 0x84. The
    // enable comes second on purpose, so that one probe reaches a dongle that is not enabled yet.
    std::vector<Sent> reports = {
        on({0x03, 0x02, 0x41}),                                // probe 0x20 before the enable
        on({0x01, 0x01}),                                      // enable
        on({0x03, 0x02, 0x3F}),                                // probe 0x1F, read form
        on({0x03, 0x02, 0x41}),                                // probe 0x20, read form
        on({0x02, 0xC2, 0x40, 0x00}),                          // probe 0x20, write form
        on({0x02, 0xC2, 0xA0, 0x00}),                          // probe 0x50, write form
        on({0x02, 0xC6, 0x40, 0x08, 0x34, 0x0A, 0x45, 0x84}),  // write the block
        on({0x02, 0xC2, 0x40, 0x08}),                          // register pointer
        on({0x03, 0x04, 0x41}),                                // read the block
        on({0x07, 0x04, 0x41}),                                // an id no dongle knows
        on({0x02, 0x06, 0x40, 0x08}),                          // a write without its flags
        on({0x03, 0x3F, 0x41}),                                // a read longer than the report
        {pipe, Report(size / 2, {0x03, 0x02, 0x41})},          // a report of the wrong length
        {3 - pipe, Report(size, {0x03, 0x02, 0x41})},          // a report on the other pipe
    };
    for (int i = 0; i < 4; ++i) reports.push_back(on({0x03, 0x02, 0x41}));  // line units come and go
    return reports;
}

std::string Hex(const std::optional<Bytes>& bytes) {
    // "no reply" differs from the text of an empty reply, which is "".
    if (!bytes) return "no reply";
    std::string text;
    // High digit first, then low digit and a space: 0x3A gives 3, then A.
    for (auto b : *bytes) text += "0123456789ABCDEF"[b >> 4], text += "0123456789ABCDEF"[b & 15], text += ' ';
    return text;
}

// No expected bytes are written down here: the kit's reply is the expectation, and "no reply"
// counts as one. A change to the shared model therefore moves both sides together, and the tests
// with fixed bytes below are the ones to notice it.
TEST(FirmwareTest, AnswersEveryReportAsTheSimulatedKitDoes) {
    const std::vector<std::vector<std::string>> worlds = {
        {"--product", "A"},
        {"--product", "B", "--device", "0x50"},
        {"--product", "C"},
        {"--product", "D", "--bridge", "0x1F"},
        {"--product", "E", "--block", "00112233"},
        {"--fault", "reply-short"},
        {"--product", "D", "--fault", "bad-count"},
        {"--fault", "bridge-corrupts"},
        {"--fault", "no-reply"},
        {"--product", "E", "--fault", "stalls"},
        {"--bridge", "none"},
        {"--line", "01FF0000:stays=3,11223344:corrupts,55667788", "--line-gap", "1"},
    };
    for (const auto& options : worlds) {
        // Each world gets its own firmware and kit, so nothing written or enabled in one world
        // reaches the next.
        const SimConfig world = World(options);
        const SimDongle model(world.dongles.front(), world);
        FirmwareLink firmware(world);
        KitLink kit(world);
        int n = 0;
        for (const Sent& sent : Session(static_cast<std::size_t>(model.Length()), model.Pipe())) {
            // Session numbers the other pipe as 3 - pipe. For a model on pipe 1 that is pipe 2,
            // for which FirmwareLink made no socket, and its index would run past `host`. For a
            // model on pipe 2 it is pipe 1, which exists and gets the report.
            if (sent.pipe > model.Pipe()) continue;  // the model has no such interface
            // Both sides take the report even where no reply is expected. Skipping one side would
            // leave its bus state and its line a step behind for the rest of the session.
            const auto expected = kit.Transfer(sent.pipe, sent.report);
            const auto got = firmware.Transfer(sent.pipe, sent.report);
            // The message reads options[0] and options[1], so a world in the table needs at least
            // two strings.
            EXPECT_EQ(Hex(got), Hex(expected)) << options[0] << " " << options[1] << ": report " << n << " " << Hex(sent.report);
            ++n;
        }
    }
}

TEST(FirmwareTest, RepliesCarryTheirReportIdFirstAtTheModelsLength) {
    FirmwareLink a(World({"--product", "A"}));
    (void)a.Transfer(1, Report(8, {0x01, 0x01}));
    (void)a.Transfer(1, Report(8, {0x02, 0xC2, 0x40, 0x08}));
    // The reply is the id 03, the count 04, the four bytes from the register pointer set just
    // before, and zeros up to the model's eight. Nothing has written to the block here, so 3A 0A
    // 45 FF is what the simulated device starts with.
    EXPECT_EQ(Hex(a.Transfer(1, Report(8, {0x03, 0x04, 0x41}))), Hex(Bytes{0x03, 0x04, 0x3A, 0x0A, 0x45, 0xFF, 0, 0}));
    FirmwareLink e(World({"--product", "E"}));
    (void)e.Transfer(2, Report(64, {0x01, 0x01}));
    // Model E answers on pipe 2 with 64 bytes: the id, the count of two bytes taken, then 62
    // zeros.
    EXPECT_EQ(Hex(e.Transfer(2, Report(64, {0x02, 0xC2, 0x40, 0x08}))), Hex(Report(64, {0x02, 0x02})));
}

// One step of a control script: a command and its answer, or a report and the start of its reply
// (nullopt: no reply).
struct Step {
    // Empty in a step that sends a report.
    std::string command;
    ControlAnswer answer;
    Bytes report;
    // May be shorter than the real reply: only its own length is compared.
    std::optional<Bytes> reply;
};

// The empty report marks the step as a command, which lets even Say("") reach the firmware.
Step Say(std::string command, bool done, std::string text) { return {std::move(command), {done, std::move(text)}, {}, {}}; }
Step Send(std::initializer_list<std::uint8_t> head, std::optional<Bytes> reply) { return {{}, {}, Report(8, head), std::move(reply)}; }

const std::initializer_list<std::uint8_t> kProbe20{0x03, 0x02, 0x41};
const std::initializer_list<std::uint8_t> kProbe21{0x03, 0x02, 0x43};
// The second byte of a reply tells how a probe went: 2 when the address answered, 0 when it did
// not.
const Bytes kAnswered{0x03, 0x02};
const Bytes kUnanswered{0x03, 0x00};

TEST(FirmwareTest, ControlCommandsHoldTheBusAsAsked) {
    struct Case {
        std::string what;
        std::vector<std::string> world;
        std::vector<Step> steps;
    };
    // The line case shows how reports are counted. The first unit stays for two answered probes;
    // the three sent while the bridge is out do not use it up. After bridge-in comes its second
    // answer, then one unanswered probe for the gap, then the second unit answers, hence
    // line_unit=2/2. That is seven probes plus the enable, so reports_in=8, and reports_out=7
    // because the enable has no reply. Likewise a pending miss-ack outlasts the probe of the empty
    // address 0x21 and is spent on 0x20.
    const std::vector<Case> cases = {
        {"bridge out and in", {},
         {Say("bridge-out", true, "bridge=none\n"), Send(kProbe20, kUnanswered), Say("bridge-in", true, "bridge=0x20\n"),
          Send(kProbe20, kAnswered), Say("bridge-in 0x21", true, "bridge=0x21\n"), Send(kProbe21, kAnswered),
          Send(kProbe20, kUnanswered)}},
        {"bridge-in refused", {"--device", "0x50"},
         {Say("bridge-in 0x50", false, "another device answers at 0x50\n"),
          Say("bridge-in 200", false, "200: expected a 7-bit address from 1 to 127\n"), Send(kProbe20, kAnswered)}},
        {"bridge-in without a bridge", {"--bridge", "none"},
         {Say("bridge-in", false, "the bridge has no address yet: give one\n"), Say("bridge-in 32", true, "bridge=0x20\n"),
          Send(kProbe20, kAnswered)}},
        {"a missed acknowledge", {},
         {Say("miss-ack", true, "miss_ack=pending\n"), Send(kProbe21, kUnanswered), Send(kProbe20, kUnanswered),
          Send(kProbe20, kAnswered)}},
        {"a stall keeps the bus going", {},
         {Say("stall", true, "stalled=1\n"), Send({0x02, 0xC6, 0x40, 0x08, 0x34, 0x0A, 0x45, 0x84}, std::nullopt),
          Send(kProbe20, std::nullopt), Say("resume", true, "stalled=0\n"), Send({0x02, 0xC2, 0x40, 0x08}, Bytes{0x02, 0x02}),
          Send({0x03, 0x04, 0x41}, Bytes{0x03, 0x04, 0x34, 0x0A, 0x45, 0x84})}},
        {"a line waits while the bridge is out", {"--line", "01FF0000:stays=2,11223344", "--line-gap", "1"},
         {Send(kProbe20, kAnswered), Say("bridge-out", true, "bridge=none\n"), Send(kProbe20, kUnanswered),
          Send(kProbe20, kUnanswered), Send(kProbe20, kUnanswered), Say("bridge-in", true, "bridge=0x20\n"),
          Send(kProbe20, kAnswered), Send(kProbe20, kUnanswered), Send(kProbe20, kAnswered),
          Say("state", true, "bridge=0x20\nmiss_ack=none\nstalled=0\nreports_in=8\nreports_out=7\nline_unit=2/2\n")}},
        {"state", {"--line", "01FF0000,11223344"},
         {Say("state", true, "bridge=0x20\nmiss_ack=none\nstalled=0\nreports_in=1\nreports_out=0\nline_unit=1/2\n"),
          Send(kProbe20, kAnswered), Say("miss-ack", true, "miss_ack=pending\n"), Say("stall", true, "stalled=1\n"),
          Say(" state ", true, "bridge=0x20\nmiss_ack=pending\nstalled=1\nreports_in=2\nreports_out=1\nline_unit=1/2\n"),
          Say("bridge-out", true, "bridge=none\n"),
          Say("state", true, "bridge=none\nmiss_ack=pending\nstalled=1\nreports_in=2\nreports_out=1\nline_unit=1/2\n")}},
        {"unknown commands and arguments", {},
         {Say("reboot", false, "unknown command 'reboot'; expected bridge-out, bridge-in [ADDR], miss-ack, stall, resume or state\n"),
          Say("stall 1", false, "stall takes no argument\n"), Say("", false,
          "unknown command ''; expected bridge-out, bridge-in [ADDR], miss-ack, stall, resume or state\n"),
          Send(kProbe20, kAnswered)}},
    };
    for (const auto& c : cases) {
        FirmwareLink link(World(c.world));
        (void)link.Transfer(1, Report(8, {0x01, 0x01}));
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // Testing the command alone would take Say("") for a report. Its empty report shows
            // that it is a command.
            if (!step.command.empty() || step.report.empty()) {
                const ControlAnswer answer = link.firmware->Command(step.command);
                EXPECT_EQ(answer.done, step.answer.done) << c.what << ", step " << i << ": " << step.command;
                EXPECT_EQ(answer.text, step.answer.text) << c.what << ", step " << i << ": " << step.command;
                continue;
            }
            auto reply = link.Transfer(1, step.report);
            // Cuts the reply to the expected start. The minimum keeps a reply that is too short as
            // it is; growing it would add zeros that could match, as in 03 00.
            if (reply && step.reply) reply->resize(std::min(reply->size(), step.reply->size()));
            EXPECT_EQ(Hex(reply), Hex(step.reply)) << c.what << ", step " << i << ": " << Hex(step.report);
        }
    }
}

TEST(FirmwareTest, StallDropsAReplyAlreadyOnItsWay) {
    FirmwareLink link(World({"--latency", "100"}));
    (void)link.Transfer(1, Report(8, {0x01, 0x01}));
    (void)link.Transfer(1, Report(8, {0x02, 0xC6, 0x40, 0x08, 0x34, 0x0A, 0x45, 0x84}));  // its reply waits 100 ms
    EXPECT_EQ(link.firmware->Command("stall").text, "stalled=1\n");
    // Six steps of 50 ms allow 300 ms, well past the latency of 100 ms, so a reply that was merely
    // held back would have arrived.
    for (int i = 0; i < 6; ++i) (void)link.firmware->Step(50ms);
    EXPECT_EQ(Hex(link.Reply(1)), "no reply") << "the reply in the middle of the transfer still came";
    EXPECT_EQ(link.firmware->Command("resume").text, "stalled=0\n");
    (void)link.Transfer(1, Report(8, kProbe20));
    std::optional<Bytes> reply;
    // Allows up to 40 steps of 50 ms, 2 s in all, and leaves the loop at the first reply.
    for (int i = 0; i < 40 && !reply; ++i) {
        (void)link.firmware->Step(50ms);
        reply = link.Reply(1);
    }
    ASSERT_TRUE(reply) << "no reply after resume";
    EXPECT_EQ((*reply)[1], 2) << "the probe after resume went unanswered";
    // The one reply counted is the probe's: the enable has none, and the write's was dropped by
    // the stall.
    EXPECT_EQ(link.firmware->State().reportsOut, 1u);
}

TEST(FirmwareTest, KeepsServingWhenThePipeIsGone) {
    FirmwareLink link(World({}));
    // Only the host ends close. `device` still owns the firmware's ends, so the firmware meets a
    // hung-up peer and not a bad descriptor.
    link.host.clear();  // the other end closes, as a test's socket pair can
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(link.firmware->Step(0ms)) << "the firmware stopped";
    EXPECT_TRUE(link.firmware->Command("state").done);
}

}  // namespace
}  // namespace pendrel
