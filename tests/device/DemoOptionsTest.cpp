/*
 * Feeds argument lists to ParseDemoOptions, whose result is a variant holding the options, an
 * error or the help text. Accepted lists are compared field by field with default options to which
 * a small change was applied, so a field that an option should not touch is checked as well.
 * Refused lists must give an error containing a certain piece of text. The last test goes one step
 * further and builds a kit from parsed options to see its reports arrive in a stream.
 */
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/kits/sim/DemoOptions.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

// Values may follow as the next argument or after an equals sign, and numbers may be decimal or
// hex. Further dongles count up from the first serial: L099 is followed by L100, keeping its
// width, while X has no number to raise and is followed by X2 and X3. An empty serial stays empty
// for both dongles. Repeated --device and --fault options add up instead of replacing each other.
TEST(DemoOptionsTest, GoodOptionsShapeTheWorld) {
    struct Case {
        std::vector<std::string> arguments;
        std::function<void(DemoOptions&)> expectedChange;  // applied to the defaults
    };
    const std::vector<Case> cases = {
        {{}, [](DemoOptions&) {}},
        {{"--dongles", "2"}, [](DemoOptions& o) { o.world.dongles = {{ProductIdA, L"PD0000042"}, {ProductIdA, L"PD0000043"}}; }},
        {{"--dongles", "3", "--serial", "X"}, [](DemoOptions& o) { o.world.dongles = {{ProductIdA, L"X"}, {ProductIdA, L"X2"}, {ProductIdA, L"X3"}}; }},
        {{"--dongles", "2", "--serial", "L099"}, [](DemoOptions& o) { o.world.dongles = {{ProductIdA, L"L099"}, {ProductIdA, L"L100"}}; }},
        {{"--dongles", "2", "--serial", ""}, [](DemoOptions& o) { o.world.dongles = {{ProductIdA, L""}, {ProductIdA, L""}}; }},
        {{"--dongles=0"}, [](DemoOptions& o) { o.world.dongles.clear(); }},
        {{"--product", "E", "--serial", "X-1"}, [](DemoOptions& o) { o.world.dongles = {{ProductIdE, L"X-1"}}; }},
        {{"--dongles", "2", "--product", "C"},
         [](DemoOptions& o) { o.world.dongles = {{ProductIdC, L"PD0000042"}, {ProductIdC, L"PD0000043"}}; }},
        {{"--bridge", "none"}, [](DemoOptions& o) { o.world.bridgeAddress.reset(); }},
        {{"--bridge", "0x7F"}, [](DemoOptions& o) { o.world.bridgeAddress = 127; }},
        {{"--bridge", "16"}, [](DemoOptions& o) { o.world.bridgeAddress = 16; }},
        {{"--device", "0x10", "--device=1"}, [](DemoOptions& o) { o.world.devices = {0x10, 1}; }},
        {{"--block", "3a0a45FF"}, [](DemoOptions& o) { o.world.block = {0x3A, 0x0A, 0x45, 0xFF}; }},
        {{"--latency", "1"}, [](DemoOptions& o) { o.world.latency = 1ms; }},
        {{"--fault", "stalls", "--fault", "no-serial", "--fault=unplug-after=40", "--fault", "bounce=0x10"},
         [](DemoOptions& o) {
             o.world.faults.stalls = true;
             o.world.faults.noSerial = true;
             o.world.faults.unplugAfter = 40;
             o.world.faults.bounceAfter = 16;
         }},
        {{"--fault", "write-fails", "--fault", "write-short", "--fault", "no-reply", "--fault", "reply-short",
          "--fault", "bad-count", "--fault", "bridge-corrupts"},
         [](DemoOptions& o) {
             auto& f = o.world.faults;
             f.writeFails = f.writeShort = f.noReply = f.replyShort = f.badCount = f.bridgeCorrupts = true;
         }},
        {{"--trace", "-"}, [](DemoOptions& o) { o.tracePath = "-"; }},
        {{"--line", "3A0A45FF:corrupts:stays=4,01FF0000", "--line-gap", "5"},
         [](DemoOptions& o) {
             // The comma separates two units. The first sets both extras, corrupts and stays=4;
             // the second sets neither and gets the defaults, false and 10.
             o.world.line = {{{0x3A, 0x0A, 0x45, 0xFF}, true, 4}, {{0x01, 0xFF, 0x00, 0x00}, false, 10}};
             o.world.lineGap = 5;
         }},
    };
    for (const auto& c : cases) {
        // A fresh default for each case keeps one case's change from leaking into the next.
        DemoOptions expected;
        c.expectedChange(expected);
        const auto parsed = ParseDemoOptions(c.arguments);
        const std::string what = ::testing::PrintToString(c.arguments);
        // The test has to stop here on a wrong result, because std::get below would throw. The
        // message asks for the error text only if there is one, since the result could also be
        // help.
        ASSERT_TRUE(std::holds_alternative<DemoOptions>(parsed))
            << what << ": " << (std::holds_alternative<DemoError>(parsed) ? std::get<DemoError>(parsed).message : "help");
        const DemoOptions& got = std::get<DemoOptions>(parsed);
        // Equal sizes must be certain before the loop, which uses one index for both lists.
        ASSERT_EQ(got.world.dongles.size(), expected.world.dongles.size()) << what;
        for (std::size_t i = 0; i < got.world.dongles.size(); ++i) {
            EXPECT_EQ(got.world.dongles[i].productId, expected.world.dongles[i].productId) << what;
            EXPECT_TRUE(got.world.dongles[i].serial == expected.world.dongles[i].serial) << what << ": serial";
        }
        EXPECT_EQ(got.world.bridgeAddress, expected.world.bridgeAddress) << what;
        EXPECT_EQ(got.world.devices, expected.world.devices) << what;
        EXPECT_EQ(got.world.block, expected.world.block) << what;
        EXPECT_EQ(got.world.latency, expected.world.latency) << what;
        EXPECT_TRUE(got.world.faults == expected.world.faults) << what << ": faults";
        EXPECT_EQ(got.tracePath, expected.tracePath) << what;
        EXPECT_TRUE(got.world.line == expected.world.line) << what << ": line";
        EXPECT_EQ(got.world.lineGap, expected.world.lineGap) << what;
    }
}

// Several cases sit just outside a limit: bridge addresses 0 and 128 around the range 1 to 127, a
// serial of ten characters where nine fit, a latency of 10001. Others depend on more than one
// option: --device 0x20 clashes with the default bridge although no --bridge was given, and --line
// is refused once --bridge none has removed the address it needs. The word none is accepted for
// --bridge but not for --device.
TEST(DemoOptionsTest, BadOptionsGiveAClearError) {
    struct Case {
        std::vector<std::string> arguments;
        std::string messagePart;
    };
    const std::vector<Case> cases = {
        {{"--colour"}, "unknown option --colour"},
        {{"stray"}, "unexpected argument stray"},
        {{"--dongles"}, "--dongles: missing value"},
        {{"--dongles", "-1"}, "--dongles -1: expected a number of dongles"},
        {{"--dongles", "9"}, "--dongles 9"},
        {{"--dongles", "2x"}, "--dongles 2x"},
        {{"--dongles", "1", "--dongles", "2"}, "--dongles given more than once"},
        {{"--product", "F"}, "--product F: expected one of A, B, C, D, E"},
        {{"--product", "a"}, "--product a"},
        {{"--serial", "1234567890"}, "--serial 1234567890: expected at most 9"},
        {{"--bridge", "0"}, "--bridge 0: expected a 7-bit address"},
        {{"--bridge", "128"}, "--bridge 128"},
        {{"--bridge", "0x80"}, "--bridge 0x80"},
        {{"--bridge", "0x"}, "--bridge 0x"},
        {{"--device", "none"}, "--device none"},
        {{"--device", "0x20"}, "the bridge already answers"},
        {{"--block", "3A0A45"}, "--block 3A0A45: expected 8 hex digits"},
        {{"--block", "3A0A45FG"}, "--block 3A0A45FG"},
        {{"--latency", "10001"}, "--latency 10001"},
        {{"--fault", "melts"}, "--fault melts: unknown fault"},
        {{"--fault", "unplug-after="}, "--fault unplug-after=: unknown fault"},
        {{"--fault", "bounce=-1"}, "--fault bounce=-1: unknown fault"},
        {{"--trace="}, "--trace : expected a file name"},
        {{"--line", "3A0A45"}, "--line 3A0A45: expected units"},
        {{"--line", "3A0A45FF:melts"}, "--line 3A0A45FF:melts"},
        {{"--line", "3A0A45FF:stays=0"}, "--line 3A0A45FF:stays=0"},
        {{"--line", "3A0A45FF,"}, "--line 3A0A45FF,"},
        {{"--bridge", "none", "--line", "3A0A45FF"}, "--line: the line needs a bridge address"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseDemoOptions(c.arguments);
        const std::string what = ::testing::PrintToString(c.arguments);
        ASSERT_TRUE(std::holds_alternative<DemoError>(parsed)) << what << " was accepted";
        // Only a part of the message is looked for, so wording around it can change without
        // breaking the test. Many cases name just the option and the rejected value.
        EXPECT_NE(std::get<DemoError>(parsed).message.find(c.messagePart), std::string::npos)
            << what << ": message '" << std::get<DemoError>(parsed).message << "' lacks '" << c.messagePart << "'";
    }
}

// The help request comes after another valid option, and the result must still be help rather than
// options. Each name is searched for as plain text, including the forms of --fault that carry a
// value. An option added to the parser is covered here only if its name is also added to this
// list.
TEST(DemoOptionsTest, HelpListsEveryOption) {
    const std::vector<std::string> arguments = {"--bridge", "none", "--help"};
    const auto parsed = ParseDemoOptions(arguments);
    ASSERT_TRUE(std::holds_alternative<DemoHelp>(parsed));
    for (const char* option : {"--dongles", "--product", "--serial", "--bridge", "--device", "--block", "--latency",
                               "--fault", "--trace", "--help", "--version", "unplug-after=N", "stalls"}) {
        EXPECT_NE(std::get<DemoHelp>(parsed).text.find(option), std::string::npos) << "help lacks " << option;
    }
}

TEST(DemoOptionsTest, DemoKitTracesToTheGivenStream) {
    const std::vector<std::string> arguments = {"--product", "E"};
    const auto options = std::get<DemoOptions>(ParseDemoOptions(arguments));
    // Declared before the kit so that it is destroyed after it; the kit is given only a pointer to
    // the stream.
    std::ostringstream trace;
    auto kit = MakeDemoKit(options, &trace, std::make_unique<ManualSimClock>());
    DongleHandle handle = kit->DongleOpen();
    // The 62 bytes not listed are zero, which is why the traced line goes on with 00 after 01 01.
    const std::uint8_t enable[64] = {0x01, 0x01};
    ASSERT_EQ(kit->DongleWrite(handle, 2, enable, 64), 64);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the trace begins with the report, with nothing traced for the open before it.
    EXPECT_EQ(trace.str().rfind("> pipe 2: 01 01 00", 0), 0u) << trace.str();
}

}  // namespace
}  // namespace pendrel
