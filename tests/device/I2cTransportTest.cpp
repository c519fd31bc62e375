/*
 * Checks the I2C operations over a scripted kit that records each transfer and answers as it is
 * told. The first test fixes the pipe, length and bytes of the reports for each model; the others
 * vary transfer results and reply bytes to see what passes for an answer. Apart from enable, which
 * only sends, an operation writes a request and then reads the reply on the same pipe, and a
 * failed write means no read. The probe puts up with short transfers, while the block operations
 * and the register pointer need a whole write.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "device/I2cTransport.h"
#include "ScriptedKit.h"

namespace pendrel {
namespace {

using test::Padded;
using test::ScriptedKit;

// A product id that the transport has no reports for; it must move no data and must not report
// success.
constexpr std::uint16_t kUnknownProduct = 0x7777;
// The address as it stands in a report, shifted left by one: 0x20 becomes 0x40. Reports in the
// read form carry 0x41, with the lowest bit set.
constexpr std::uint8_t kBridge = 0x40;  // 7-bit 0x20
const BridgeBlock kBlock{0x34, 0x0A, 0x45, 0x84};

struct ReportCase {
    std::string what;
    std::uint16_t productId;
    std::function<void(ScriptedKit&)> operation;
    std::vector<ScriptedKit::Transfer> expectedWrites;
    // Zero also where the report itself could not be sent, since a reply is awaited only after a
    // write that moved something.
    int expectedReads;
};

// These wrappers give the operations one signature for the table below. The kit's own address is
// passed as the dongle handle.
void Enable(ScriptedKit& kit) { I2cEnable(kit, &kit); }
// The probe takes the 7-bit address, unlike the operations below, which take kBridge already
// shifted.
void Probe20(ScriptedKit& kit) { (void)I2cProbe(kit, &kit, 0x20); }
void Pointer(ScriptedKit& kit) { I2cSetRegisterPointer(kit, &kit, kBridge); }
void WriteBlock(ScriptedKit& kit) { (void)I2cWriteBlock(kit, &kit, kBridge, kBlock); }
void ReadBlock(ScriptedKit& kit) { (void)I2cReadBlock(kit, &kit, kBridge); }

TEST(I2cTransportTest, SendsTheExactReportOfEachOperationForEachModel) {
    const std::vector<std::uint8_t> enable{0x01, 0x01};
    const std::vector<std::uint8_t> probeRead{0x03, 0x02, 0x41, 0x00};
    const std::vector<std::uint8_t> pointer{0x02, 0xC2, 0x40, 0x08};
    // Exactly eight bytes, so it goes unpadded to the models with 8-byte reports. It differs from
    // the pointer report in its second byte and in the four bytes of kBlock at the end.
    const std::vector<std::uint8_t> block{0x02, 0xC6, 0x40, 0x08, 0x34, 0x0A, 0x45, 0x84};
    // Like the probe, but with 4 at byte 1, the count that a valid reply to it carries in the same
    // place.
    const std::vector<std::uint8_t> readRequest{0x03, 0x04, 0x41, 0x00};
    // A, B and C use 8-byte reports on pipe 1, D 64 bytes on pipe 1, and E 64 bytes on pipe 2. C
    // gets no enable, and D alone is probed in the write form. Probing an unknown model does reach
    // the kit's write, but with no bytes, and nothing is read after it.
    const std::vector<ReportCase> cases = {
        {"enable A", ProductIdA, Enable, {{1, Padded(enable, 8)}}, 0},
        {"enable B", ProductIdB, Enable, {{1, Padded(enable, 8)}}, 0},
        {"enable C sends nothing", ProductIdC, Enable, {}, 0},
        {"enable D", ProductIdD, Enable, {{1, Padded(enable, 64)}}, 0},
        {"enable E on pipe 2", ProductIdE, Enable, {{2, Padded(enable, 64)}}, 0},
        {"enable unknown sends nothing", kUnknownProduct, Enable, {}, 0},
        {"probe A read form", ProductIdA, Probe20, {{1, Padded(probeRead, 8)}}, 1},
        {"probe B read form", ProductIdB, Probe20, {{1, {0x03, 0x02, 0x41, 0, 0, 0, 0, 0}}}, 1},
        {"probe C read form", ProductIdC, Probe20, {{1, Padded(probeRead, 8)}}, 1},
        {"probe D write form", ProductIdD, Probe20, {{1, Padded({0x02, 0xC2, 0x40, 0x00}, 64)}}, 1},
        {"probe E read form pipe 2", ProductIdE, Probe20, {{2, Padded(probeRead, 64)}}, 1},
        {"probe unknown writes nothing", kUnknownProduct, Probe20, {{1, {}}}, 0},
        {"pointer A", ProductIdA, Pointer, {{1, Padded(pointer, 8)}}, 1},
        {"pointer D", ProductIdD, Pointer, {{1, Padded(pointer, 64)}}, 1},
        {"pointer E", ProductIdE, Pointer, {{2, Padded(pointer, 64)}}, 1},
        {"write block A", ProductIdA, WriteBlock, {{1, block}}, 1},
        {"write block C", ProductIdC, WriteBlock, {{1, block}}, 1},
        {"write block E", ProductIdE, WriteBlock, {{2, Padded(block, 64)}}, 1},
        {"read request A", ProductIdA, ReadBlock, {{1, Padded(readRequest, 8)}}, 1},
        {"read request D", ProductIdD, ReadBlock, {{1, Padded(readRequest, 64)}}, 1},
        {"read request E", ProductIdE, ReadBlock, {{2, Padded(readRequest, 64)}}, 1},
    };
    for (const auto& c : cases) {
        ScriptedKit kit;
        kit.productId = c.productId;
        c.operation(kit);
        // Fatal, because the loop below uses one index for both lists.
        ASSERT_EQ(kit.writes.size(), c.expectedWrites.size()) << c.what << ": wrong number of reports";
        for (std::size_t i = 0; i < kit.writes.size(); ++i) {
            EXPECT_EQ(kit.writes[i].pipe, c.expectedWrites[i].pipe) << c.what << ": wrong pipe";
            EXPECT_EQ(kit.writes[i].bytes, c.expectedWrites[i].bytes) << c.what << ": wrong report bytes";
        }
        ASSERT_EQ(static_cast<int>(kit.reads.size()), c.expectedReads) << c.what << ": wrong number of reads";
        for (const auto& read : kit.reads) {
            // Calling front() is sound here: a case that expects reads also expects a write, and
            // without reads the loop does not run.
            EXPECT_EQ(read.pipe, c.expectedWrites.front().pipe) << c.what << ": reply read on another pipe";
            EXPECT_EQ(read.bytes.size(), c.expectedWrites.front().bytes.size()) << c.what << ": reply not full length";
        }
    }
}

// Byte 1 of the reply decides, and only when it has really arrived. A write of 3 bytes out of 8 or
// a reply of 2 is enough, but a write of 0 ends the probe before the read.
TEST(I2cTransportTest, ProbeAnswersOnlyWhenReplyByteOneIsTwo) {
    struct Case {
        std::string what;
        std::uint16_t productId;
        int writeResult;
        int readResult;
        std::vector<std::uint8_t> reply;
        bool answers;
        std::size_t reads;
    };
    const std::vector<Case> cases = {
        {"full transfers, count 2", ProductIdA, ScriptedKit::kFull, ScriptedKit::kFull, {0x03, 0x02}, true, 1},
        {"write form, count 2", ProductIdD, ScriptedKit::kFull, ScriptedKit::kFull, {0x02, 0x02}, true, 1},
        {"count 0: nobody there", ProductIdA, ScriptedKit::kFull, ScriptedKit::kFull, {0x03, 0x00}, false, 1},
        {"count 1", ProductIdA, ScriptedKit::kFull, ScriptedKit::kFull, {0x03, 0x01}, false, 1},
        {"count 4", ProductIdE, ScriptedKit::kFull, ScriptedKit::kFull, {0x03, 0x04}, false, 1},
        {"short write still counts", ProductIdA, 3, ScriptedKit::kFull, {0x03, 0x02}, true, 1},
        {"short reply still counts", ProductIdA, ScriptedKit::kFull, 2, {0x03, 0x02}, true, 1},
        {"write fails: no read", ProductIdA, 0, ScriptedKit::kFull, {0x03, 0x02}, false, 0},
        {"read fails", ProductIdA, ScriptedKit::kFull, 0, {0x03, 0x02}, false, 1},
        // The request's own byte 1 (0x02) must not pass for an answer when the reply stops short of it.
        {"one-byte reply leaves request's 0x02", ProductIdA, ScriptedKit::kFull, 1, {0x03}, false, 1},
    };
    for (const auto& c : cases) {
        ScriptedKit kit;
        kit.productId = c.productId;
        kit.writeResult = c.writeResult;
        kit.readResult = c.readResult;
        kit.reply = c.reply;
        EXPECT_EQ(I2cProbe(kit, &kit, 0x20), c.answers) << c.what;
        EXPECT_EQ(kit.reads.size(), c.reads) << c.what << ": wrong number of reads";
    }
}

TEST(I2cTransportTest, ProbeOutsideSevenBitRangeSendsNothing) {
    // The values on both sides of the valid range, 1 to 127. Shifted left by one, 128 would no
    // longer fit a byte and would come out as 0.
    for (int address : {0, 128, 255}) {
        ScriptedKit kit;
        kit.productId = ProductIdA;
        // The reply would count as an answer, so a false can come only from the check of the
        // address.
        kit.reply = {0x03, 0x02};
        EXPECT_FALSE(I2cProbe(kit, &kit, static_cast<std::uint8_t>(address))) << "address " << address;
        EXPECT_TRUE(kit.writes.empty()) << "address " << address << " reached the bus";
    }
}

// Whole transfers are required here, unlike in the probe: 63 bytes out of 64 are SendFailed on the
// write and NoReply on the read. Writing and reading a block must agree on the result and on the
// number of reads in each case.
TEST(I2cTransportTest, BlockOperationsGiveEveryResult) {
    struct Case {
        std::string what;
        std::uint16_t productId;
        int writeResult;
        int readResult;
        I2cResult expected;
        std::size_t reads;
    };
    const std::vector<Case> cases = {
        {"both whole", ProductIdA, ScriptedKit::kFull, ScriptedKit::kFull, I2cResult::Ok, 1},
        {"write fails", ProductIdA, 0, ScriptedKit::kFull, I2cResult::SendFailed, 0},
        {"write short", ProductIdD, 63, ScriptedKit::kFull, I2cResult::SendFailed, 0},
        {"write negative", ProductIdA, -5, ScriptedKit::kFull, I2cResult::SendFailed, 0},
        {"no reply", ProductIdA, ScriptedKit::kFull, 0, I2cResult::NoReply, 1},
        {"short reply", ProductIdE, ScriptedKit::kFull, 63, I2cResult::NoReply, 1},
        // A model without reports moves nothing, so nothing may pass for a success.
        {"unknown model", kUnknownProduct, ScriptedKit::kFull, ScriptedKit::kFull, I2cResult::SendFailed, 0},
    };
    for (const auto& c : cases) {
        ScriptedKit writer;
        writer.productId = c.productId;
        writer.writeResult = c.writeResult;
        writer.readResult = c.readResult;
        EXPECT_EQ(I2cWriteBlock(writer, &writer, kBridge, kBlock), c.expected) << "write block: " << c.what;
        EXPECT_EQ(writer.reads.size(), c.reads) << "write block: " << c.what << ": wrong number of reads";

        // The copy keeps the scripted model and results; the recorded transfers are cleared so
        // that the count below starts from zero.
        ScriptedKit reader = writer;
        reader.writes.clear();
        reader.reads.clear();
        EXPECT_EQ(I2cReadBlock(reader, &reader, kBridge).result, c.expected) << "read block: " << c.what;
        EXPECT_EQ(reader.reads.size(), c.reads) << "read block: " << c.what << ": wrong number of reads";
    }
}

// The count is passed on as it came, so 3 is reported as 3, but only 4 makes a valid block. With 7
// bytes out of 8 the reply is not used at all: the count stays 0 although byte 1 says 4.
TEST(I2cTransportTest, ReadBlockTakesCountAndDataFromTheReply) {
    struct Case {
        std::string what;
        int readResult;
        std::vector<std::uint8_t> reply;
        std::uint8_t count;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"count 4", ScriptedKit::kFull, {0x03, 0x04, 0x34, 0x0A, 0x45, 0x84}, 4, true},
        {"count 3", ScriptedKit::kFull, {0x03, 0x03, 0x34, 0x0A, 0x45, 0x84}, 3, false},
        {"count 0", ScriptedKit::kFull, {0x03, 0x00, 0x34, 0x0A, 0x45, 0x84}, 0, false},
        {"count 4 but short reply", 7, {0x03, 0x04, 0x34, 0x0A, 0x45, 0x84}, 0, false},
    };
    for (const auto& c : cases) {
        ScriptedKit kit;
        kit.productId = ProductIdA;
        kit.readResult = c.readResult;
        kit.reply = c.reply;
        const I2cBlockRead read = I2cReadBlock(kit, &kit, kBridge);
        EXPECT_EQ(read.count, c.count) << c.what;
        EXPECT_EQ(read.IsValidBlock(), c.valid) << c.what;
        // The data is compared only for a valid block; for the others this test demands nothing of
        // it.
        if (c.valid) {
            EXPECT_EQ(read.data, kBlock) << c.what << ": data not taken from reply bytes 2 to 5";
        }
    }
}

// With 8-byte reports, a write of 7 is as good as none: waiting for a reply to an unfinished
// request would only run into the time-out. The number of reads is what shows this here.
TEST(I2cTransportTest, SetRegisterPointerReadsOnlyAfterAWholeWrite) {
    const std::vector<std::pair<int, std::size_t>> cases = {{ScriptedKit::kFull, 1}, {7, 0}, {0, 0}};
    for (const auto& [writeResult, reads] : cases) {
        ScriptedKit kit;
        kit.productId = ProductIdA;
        kit.writeResult = writeResult;
        I2cSetRegisterPointer(kit, &kit, kBridge);
        EXPECT_EQ(kit.reads.size(), reads) << "write result " << writeResult;
    }
}

}  // namespace
}  // namespace pendrel
