/*
 * Checks how the gadget's command line is parsed and what the gadget says about each model.
 * ParseGadgetArguments returns a variant of a run request, a describe request or an error, so each
 * test first makes sure which one came back and then reads its fields. Error messages are matched
 * by a part of their text. SizesOf walks the HID descriptor on its own, so the report lengths are
 * worked out from the bytes and compared with a table.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gadget/GadgetOptions.h"

namespace pendrel {
namespace {

TEST(GadgetOptionsTest, RunTakesTheModelItsPipesAndTheDemosWorld) {
    // Mixes both spellings, "--hidg PATH" and "--hidg=PATH", and gives two paths because model E
    // has two interfaces.
    const std::vector<std::string> arguments = {"run",     "--model",    "E",      "--serial", "PD7",  "--hidg",
                                                "/dev/hidg0", "--hidg=/dev/hidg1", "--control", "/run/x.sock",
                                                "--bridge", "0x21", "--fault", "bad-count", "--line", "01020304,05060708"};
    const GadgetCommand command = ParseGadgetArguments(arguments);
    // The message after << is evaluated only when the check fails, so std::get<GadgetError> does
    // not run for a good command line.
    ASSERT_TRUE(std::holds_alternative<RunRequest>(command)) << std::get<GadgetError>(command).message;
    const RunRequest& run = std::get<RunRequest>(command);
    EXPECT_EQ(run.model.productId, ProductIdE);
    // The paths must keep the order in which they were given, across both spellings.
    EXPECT_EQ(run.hidg, (std::vector<std::string>{"/dev/hidg0", "/dev/hidg1"}));
    EXPECT_EQ(run.control, "/run/x.sock");
    ASSERT_EQ(run.world.dongles.size(), 1u);
    // --model and --serial are given once but have to reach the simulated dongle in `world` too.
    EXPECT_EQ(run.world.dongles[0].productId, ProductIdE);
    EXPECT_EQ(run.world.dongles[0].serial, L"PD7");
    EXPECT_EQ(run.world.bridgeAddress, 0x21);
    EXPECT_TRUE(run.world.faults.badCount);
    EXPECT_EQ(run.world.line.size(), 2u);
}

TEST(GadgetOptionsTest, BadCommandLinesSayWhatIsWrong) {
    const std::vector<std::string> run = {"run", "--model", "A", "--serial", "S", "--hidg", "/dev/hidg0", "--control", "c"};
    // Adds to a command line that is complete, so what is added is what the error must be about.
    // Adding --serial again is therefore refused as a repeat, whatever its value.
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> arguments = run;
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    };
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The lines written out in full each leave out one required option or give model E a single
    // path, while the ones through `with` add something to a good line.
    const std::vector<Case> cases = {
        {{}, "expected --describe MODEL, run or ctl"},
        {{"flash"}, "unknown command flash"},
        {{"--describe", "F"}, "--describe F: expected one of A, B, C, D, E"},
        {{"--describe", "A", "B"}, "--describe takes one model"},
        {{"run", "--serial", "S", "--hidg", "h", "--control", "c"}, "--model MODEL is required"},
        {{"run", "--model", "A", "--hidg", "h", "--control", "c"}, "--serial SERIAL is required"},
        {{"run", "--model", "A", "--serial", "S", "--hidg", "h"}, "--control SOCKET is required"},
        {{"run", "--model", "E", "--serial", "S", "--hidg", "h", "--control", "c"}, "model E has 2 HID interface(s)"},
        {with({"--hidg", "/dev/hidg1"}), "model A has 1 HID interface(s)"},
        {with({"--model", "B"}), "--model given more than once"},
        {with({"--fault", "write-short"}), "--fault write-short happens between the program and the dongle"},
        {with({"--fault=unplug-after=3"}), "--fault unplug-after=3 happens between"},
        {with({"--dongles", "2"}), "--dongles is not an option of the firmware"},
        {with({"--bridge", "300"}), "--bridge 300: expected a 7-bit address"},
        {with({"--serial", "TOOLONGSERIAL"}), "--serial given more than once"},
        {with({"--latency"}), "--latency: missing value"},
        {with({"--flash"}), "unknown option --flash"},
        {{"ctl", "/run/x.sock"}, "ctl: expected SOCKET COMMAND [ARG]"},
        {{"ctl", "s", "bridge-in", "0x20", "more"}, "ctl: expected SOCKET COMMAND [ARG]"},
        {{"ctl", "s", "state\nstall"}, "a command is one line"},
    };
    for (const auto& c : cases) {
        const GadgetCommand command = ParseGadgetArguments(c.arguments);
        const auto* error = std::get_if<GadgetError>(&command);
        // The first case has no arguments, and back() on an empty vector is undefined, hence the
        // test for empty.
        ASSERT_NE(error, nullptr) << "accepted: " << (c.arguments.empty() ? "(nothing)" : c.arguments.back());
        EXPECT_NE(error->message.find(c.message), std::string::npos) << "got: " << error->message;
    }
}

// Walks a HID report descriptor and gives, for each report id, the bytes of its input and of its
// output report (id byte included), as the kernel's HID parser counts them.
struct ReportSizes {
    // Holds data bytes during the walk; the id byte is added at its end.
    int input = 0;
    int output = 0;
};
std::map<int, ReportSizes> SizesOf(const std::vector<std::uint8_t>& descriptor) {
    std::map<int, ReportSizes> sizes;
    int id = 0, bits = 0, count = 0;
    for (std::size_t i = 0; i < descriptor.size();) {
        const std::uint8_t prefix = descriptor[i];
        // The low two bits of the prefix give the number of data bytes, except that 3 means 4. For
        // 0x95 0x07 the length is 1, and the other bits, 0x94, set the count to 7.
        const std::size_t length = (prefix & 3) == 3 ? 4 : (prefix & 3);
        std::uint32_t value = 0;
        // Data is little-endian: FF 00 reads as 0x00FF. The second condition stops at the end of a
        // descriptor whose last item is cut off.
        for (std::size_t k = 0; k < length && i + 1 + k < descriptor.size(); ++k) value |= descriptor[i + 1 + k] << (8 * k);
        // The id, field size and count hold until an item changes them, so one setting can serve
        // several input and output items. Items not named here are skipped.
        switch (prefix & 0xFC) {
        case 0x84: id = static_cast<int>(value); break;
        case 0x74: bits = static_cast<int>(value); break;
        case 0x94: count = static_cast<int>(value); break;
        // Adds up, because one report may be built from several items. Eight bits times 7 is 56,
        // or 7 bytes. Before the first report id, `id` is 0, so such fields land under key 0.
        case 0x80: sizes[id].input += bits * count / 8; break;
        case 0x90: sizes[id].output += bits * count / 8; break;
        }
        // Moves on by at least the prefix byte, so the walk ends even for items without data.
        i += 1 + length;
    }
    // The id byte travels in front of the data: 7 data bytes make a report of 8.
    for (auto& [reportId, size] : sizes) {
        size.input += 1;
        size.output += 1;
    }
    return sizes;
}

TEST(GadgetOptionsTest, DescribeGivesEachModelAsTheProgramUsesIt) {
    struct Case {
        std::string model;
        std::string product;
        int interfaces;
        int reportLength;
    };
    const std::vector<Case> cases = {{"A", "0x0001", 1, 8}, {"B", "0x0002", 1, 8}, {"C", "0x0003", 1, 8},
                                     {"D", "0x0004", 1, 64}, {"E", "0x0005", 2, 64}};
    for (const auto& c : cases) {
        const GadgetCommand command = ParseGadgetArguments(std::vector<std::string>{"--describe", c.model});
        ASSERT_TRUE(std::holds_alternative<DescribeRequest>(command)) << c.model;
        // Refers into `command`, which has to stay alive as long as `model` is used.
        const UsbModel& model = std::get<DescribeRequest>(command).model;
        const std::string text = DescribeModel(model);
        const std::string expectedHead = "vendor=0x1209\nproduct=" + c.product +
                                         "\nmanufacturer=Pendrel\nproduct_name=Pendrel USB-I2C Dongle " + c.model +
                                         "\ninterfaces=" + std::to_string(c.interfaces) +
                                         "\nreport_length=" + std::to_string(c.reportLength) +
                                         "\nprotocol=0\nsubclass=0\nreport_desc=";
        // Compares up to "report_desc=" and leaves the descriptor itself to the size check below.
        EXPECT_EQ(text.substr(0, expectedHead.size()), expectedHead) << c.model;
        // Reports 1 (enable), 2 (write) and 3 (read request) both ways, each the model's length.
        const auto sizes = SizesOf(HidReportDescriptor(model));
        for (int id : {1, 2, 3}) {
            ASSERT_TRUE(sizes.contains(id)) << c.model << ": no report " << id;
            EXPECT_EQ(sizes.at(id).input, c.reportLength) << c.model << ": input report " << id;
            EXPECT_EQ(sizes.at(id).output, c.reportLength) << c.model << ": output report " << id;
        }
        // With 1, 2 and 3 found above, a size of three rules out a further id as well as key 0.
        EXPECT_EQ(sizes.size(), 3u) << c.model << ": a report without an id";
    }
}

}  // namespace
}  // namespace pendrel
