/*
 * Runs the I2C transport functions against a simulated dongle, bridge and bus, and checks both
 * what the transport reports and what the simulation keeps. SimFixture does the common start: it
 * builds a kit on a manual clock, opens a dongle and enables I2C, so one report has already gone
 * out before a test body begins. Tests that look at the state before enabling, or only at the
 * serial, build a SimKit directly. Time-outs and latencies only move the manual clock, so tests
 * measure them exactly without waiting.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "device/I2cTransport.h"
#include "device/kits/sim/SimKit.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

// The last byte matters to the corruption tests, where the bridge stores 0x85 in place of 0x84.
constexpr BridgeBlock kNewBlock{0x34, 0x0A, 0x45, 0x84};

// A sim kit on a clock that only counts, with its first dongle opened and switched to I2C mode.
struct SimFixture {
    explicit SimFixture(SimConfig config = {}, std::ostream* sink = nullptr) {
        auto manual = std::make_unique<ManualSimClock>();
        // The kit takes ownership of the clock below, so the plain pointer is taken before the
        // move; it is valid only as long as the kit lives.
        clock = manual.get();
        kit = std::make_unique<SimKit>(std::move(config), std::move(manual), sink);
        handle = kit->DongleOpen();
        I2cEnable(*kit, handle);
    }
    std::unique_ptr<SimKit> kit;
    ManualSimClock* clock = nullptr;
    DongleHandle handle = nullptr;
};

TEST(SimKitTest, BridgeAnswersProbesAndKeepsItsBlock) {
    SimConfig config;
    config.devices = {0x50};
    SimFixture sim(config);
    EXPECT_TRUE(I2cProbe(*sim.kit, sim.handle, 0x20)) << "bridge at 0x20 did not answer";
    EXPECT_TRUE(I2cProbe(*sim.kit, sim.handle, 0x50)) << "device at 0x50 did not answer";
    EXPECT_FALSE(I2cProbe(*sim.kit, sim.handle, 0x21)) << "empty address answered";

    // Block calls take 0x40, which is 0x20 shifted left by one, while probes take 0x20. Both reach
    // the same bridge, as the check of Bus()->Block() below shows.
    ASSERT_EQ(I2cWriteBlock(*sim.kit, sim.handle, 0x40, kNewBlock), I2cResult::Ok);
    I2cSetRegisterPointer(*sim.kit, sim.handle, 0x40);
    const I2cBlockRead read = I2cReadBlock(*sim.kit, sim.handle, 0x40);
    EXPECT_TRUE(read.IsValidBlock()) << "count " << int(read.count);
    EXPECT_EQ(read.data, kNewBlock) << "block read back differs from the one written";
    EXPECT_EQ(sim.kit->Bus()->Block(), kNewBlock);
}

TEST(SimKitTest, TracePrintsEveryReportBothWays) {
    std::ostringstream sink;
    SimFixture sim({}, &sink);
    // Drops the enable report sent by the fixture, so the trace holds just the write and its
    // reply. The sink is a separate stream and keeps the earlier lines.
    sim.kit->Trace().Clear();
    ASSERT_EQ(I2cWriteBlock(*sim.kit, sim.handle, 0x40, kNewBlock), I2cResult::Ok);
    const std::string expected =
        "> pipe 1: 02 C6 40 08 34 0A 45 84\n"
        "< pipe 1: 02 06 00 00 00 00 00 00\n";
    EXPECT_EQ(sim.kit->Trace().Text(), expected);
    EXPECT_NE(sink.str().find(expected), std::string::npos) << "sink did not get the lines: " << sink.str();
    // With a start position of 0, rfind can match only at the very beginning, so this also checks
    // that the enable report came first.
    EXPECT_EQ(sink.str().rfind("> pipe 1: 01 01 00 00 00 00 00 00\n", 0), 0u) << "enable report missing from sink";
}

TEST(SimKitTest, ModelsThatNeedEnableIgnoreTheBusUntilEnabled) {
    for (std::uint16_t productId : {ProductIdA, ProductIdB, ProductIdC, ProductIdD, ProductIdE}) {
        SimConfig config;
        config.dongles = {{productId, L"1"}};
        // The fixture would enable I2C at once, so the kit is built by hand to allow a probe
        // before that. Only ProductIdC is expected to answer it.
        SimKit kit(config, std::make_unique<ManualSimClock>());
        DongleHandle handle = kit.DongleOpen();
        const bool answersBeforeEnable = I2cProbe(kit, handle, 0x20);
        EXPECT_EQ(answersBeforeEnable, productId == ProductIdC) << "product " << productId;
        I2cEnable(kit, handle);
        EXPECT_TRUE(I2cProbe(kit, handle, 0x20)) << "product " << productId << " after enable";
    }
}

TEST(SimKitTest, RejectsReportsOnTheWrongPipeOrLength) {
    SimConfig config;
    config.dongles = {{ProductIdE, L"1"}};
    SimFixture sim(config);
    // The remaining bytes are zero. The same content is sent each time, so the pipe, the length or
    // the handle alone decides whether it is taken; a refusal returns 0.
    std::uint8_t report[64] = {0x02, 0xC2, 0x40, 0x08};
    EXPECT_EQ(sim.kit->DongleWrite(sim.handle, 1, report, 64), 0) << "pipe 1 taken by model E";
    EXPECT_EQ(sim.kit->DongleWrite(sim.handle, 2, report, 8), 0) << "8-byte report taken by model E";
    EXPECT_EQ(sim.kit->DongleWrite(sim.handle, 2, report, 64), 64);
    EXPECT_EQ(sim.kit->DongleWrite(nullptr, 2, report, 64), 0) << "null handle wrote";
}

TEST(SimKitTest, InjectedFaultsShowInTheTransport) {
    // Each row gives one fault and what every transport call makes of it. The calls can disagree:
    // with reply-short the probe still succeeds but the block write reports NoReply, and with
    // bad-count only the block read is found invalid.
    struct Case {
        std::string fault;
        SimFaults faults;
        bool bridgeAnswers;
        I2cResult writeResult;
        bool readValid;
        std::chrono::milliseconds probeOfEmptyAddressTakes;
    };
    // Takes a pointer to a member, so each row switches on exactly one flag of an otherwise
    // default SimFaults.
    const auto with = [](bool SimFaults::*member) {
        SimFaults f;
        f.*member = true;
        return f;
    };
    const std::vector<Case> cases = {
        {"none", {}, true, I2cResult::Ok, true, 0ms},
        {"write-fails", with(&SimFaults::writeFails), false, I2cResult::SendFailed, false, 0ms},
        {"write-short", with(&SimFaults::writeShort), false, I2cResult::SendFailed, false, 1000ms},
        {"no-reply", with(&SimFaults::noReply), false, I2cResult::NoReply, false, 0ms},
        {"reply-short", with(&SimFaults::replyShort), true, I2cResult::NoReply, false, 0ms},
        {"bad-count", with(&SimFaults::badCount), true, I2cResult::Ok, false, 0ms},
        {"stalls", with(&SimFaults::stalls), false, I2cResult::NoReply, false, 1000ms},
    };
    for (const auto& c : cases) {
        SimConfig config;
        config.faults = c.faults;
        SimFixture sim(config);
        EXPECT_EQ(I2cProbe(*sim.kit, sim.handle, 0x20), c.bridgeAnswers) << c.fault << ": probe of the bridge";
        // The enable report and the probe above may already have moved the clock, so only the
        // difference counts. A stalled probe costs 1000 ms, the wait that applies when the test
        // sets no time-out of its own.
        const auto before = sim.clock->Elapsed();
        EXPECT_FALSE(I2cProbe(*sim.kit, sim.handle, 0x21)) << c.fault << ": probe of an empty address";
        EXPECT_EQ(sim.clock->Elapsed() - before, c.probeOfEmptyAddressTakes) << c.fault << ": time of one probe";
        EXPECT_EQ(I2cWriteBlock(*sim.kit, sim.handle, 0x40, kNewBlock), c.writeResult) << c.fault;
        I2cSetRegisterPointer(*sim.kit, sim.handle, 0x40);
        EXPECT_EQ(I2cReadBlock(*sim.kit, sim.handle, 0x40).IsValidBlock(), c.readValid) << c.fault;
    }
}

TEST(SimKitTest, BridgeCorruptsTheLastByteItStores) {
    SimConfig config;
    config.faults.bridgeCorrupts = true;
    SimFixture sim(config);
    // The corruption is silent: the write returns Ok and the block read is valid, so only
    // comparing the data reveals it.
    ASSERT_EQ(I2cWriteBlock(*sim.kit, sim.handle, 0x40, kNewBlock), I2cResult::Ok);
    I2cSetRegisterPointer(*sim.kit, sim.handle, 0x40);
    const I2cBlockRead read = I2cReadBlock(*sim.kit, sim.handle, 0x40);
    ASSERT_TRUE(read.IsValidBlock());
    EXPECT_EQ(read.data, (BridgeBlock{0x34, 0x0A, 0x45, 0x85})) << "bridge stored the block unchanged";
}

TEST(SimKitTest, LatencyAndTimeoutsRunOnTheClock) {
    SimConfig config;
    config.latency = 3ms;
    // No bridge is configured, yet the write below still returns Ok, so that result does not prove
    // that a bridge stored the block.
    config.bridgeAddress.reset();
    SimFixture sim(config);
    const auto before = sim.clock->Elapsed();
    ASSERT_EQ(I2cWriteBlock(*sim.kit, sim.handle, 0x40, kNewBlock), I2cResult::Ok);
    EXPECT_EQ(sim.clock->Elapsed() - before, 6ms) << "a write and its reply should cost two latencies";

    // The fixture took its own copy of the configuration, so this object is intact and can be
    // changed for the second kit, which also has no bridge.
    config.latency = 0ms;
    config.faults.stalls = true;
    SimFixture stalled(config);
    stalled.kit->DongleSetTimeout(stalled.handle, 250);
    std::uint8_t buffer[8]{};
    EXPECT_EQ(stalled.kit->DongleRead(stalled.handle, 1, buffer, 8), 0);
    // This compares the whole elapsed time, not a difference: with zero latency the fixture's
    // enable report adds nothing, even on a stalling dongle.
    EXPECT_EQ(stalled.clock->Elapsed(), 250ms) << "a stalled read should wait exactly its time-out";
}

TEST(SimKitTest, SerialIsAtMostNineCharactersOrEmpty) {
    struct Case {
        std::wstring serial;
        bool noSerial;
        std::wstring expected;
    };
    const std::vector<Case> cases = {
        {L"PD1", false, L"PD1"}, {L"ABCDEFGHIJKL", false, L"ABCDEFGHI"}, {L"PD1", true, L""}};
    for (const auto& c : cases) {
        SimConfig config;
        config.dongles = {{ProductIdA, c.serial}};
        config.faults.noSerial = c.noSerial;
        SimKit kit(config, std::make_unique<ManualSimClock>());
        wchar_t buffer[kSerialBufferLength];
        // The buffer starts without zeros, so the empty serial has to come from a terminator that
        // DongleSerial writes. In the second case 12 letters are cut to the first 9.
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        kit.DongleSerial(kit.DongleOpen(), buffer);
        EXPECT_EQ(std::wstring(buffer), c.expected);
    }
}

TEST(SimKitTest, DongleVanishesAfterUnplugCount) {
    SimConfig config;
    // One for the enable report and two for the probe, which writes a report and reads a reply.
    // The second probe therefore finds the dongle gone.
    config.faults.unplugAfter = 3;  // the enable report and one probe
    SimFixture sim(config);
    EXPECT_EQ(sim.kit->DongleCount(), 1);
    EXPECT_TRUE(I2cProbe(*sim.kit, sim.handle, 0x20));
    EXPECT_FALSE(I2cProbe(*sim.kit, sim.handle, 0x20)) << "unplugged dongle still answered";
    EXPECT_EQ(sim.kit->DongleCount(), 0);
    EXPECT_EQ(sim.kit->DongleOpen(), nullptr);
    // The handle was never closed, so it still names its model although the dongle can no longer
    // be counted or opened.
    EXPECT_EQ(sim.kit->DongleProductId(sim.handle), ProductIdA) << "the handle forgot its model";
}

TEST(SimKitTest, ClosedOrForeignHandlesAreNoHandles) {
    SimFixture sim;
    // The address of a local variable is a non-null pointer that the kit never handed out, so a
    // null check alone would not refuse it.
    int foreign = 0;
    std::uint8_t report[8] = {0x01, 0x01};
    EXPECT_EQ(sim.kit->DongleWrite(&foreign, 1, report, 8), 0);
    EXPECT_EQ(sim.kit->OpenHandleCount(), 1);
    sim.kit->DongleClose(sim.handle);
    // Closing null must change nothing: the count below is 0 after the one real close.
    sim.kit->DongleClose(nullptr);
    EXPECT_EQ(sim.kit->OpenHandleCount(), 0);
    EXPECT_EQ(sim.kit->DongleWrite(sim.handle, 1, report, 8), 0) << "closed handle still wrote";
    // A closed handle has no model any more, unlike the handle of an unplugged dongle, which keeps
    // it until it is closed.
    EXPECT_EQ(sim.kit->DongleProductId(sim.handle), 0);
}

}  // namespace
}  // namespace pendrel

namespace pendrel {
namespace {

// A production line: units come and go at the bridge's address by the transactions they see.
TEST(SimKitTest, LineUnitsComeAndGoByTheTransactionsTheySee) {
    SimConfig config;
    // Each unit has its starting block, whether it corrupts, and how many transactions it stays
    // for. The gap of 1 leaves the address empty for one transaction between units.
    config.line = {{{0x01, 0xFF, 0x00, 0x00}, false, 2}, {{0x11, 0x22, 0x33, 0x44}, true, 6}};
    config.lineGap = 1;
    SimFixture sim(config);
    // The calls in the braced list below run from left to right, so the order of answers is well
    // defined. The fixture's enable report uses up none of unit 1's two transactions.
    const auto probe = [&] { return I2cProbe(*sim.kit, sim.handle, 0x20); };
    // Probes: unit 1 answers two, then one finds the address empty, then unit 2 comes.
    EXPECT_EQ((std::vector<bool>{probe(), probe(), probe(), probe()}), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(sim.kit->Bus()->UnitsArrived(), 2u);
    EXPECT_EQ(sim.kit->Bus()->Block(), (BridgeBlock{0x11, 0x22, 0x33, 0x44})) << "each unit has its own registers";
    ASSERT_EQ(I2cWriteBlock(*sim.kit, sim.handle, 0x40, kNewBlock), I2cResult::Ok);
    EXPECT_EQ(sim.kit->Bus()->Block(), (BridgeBlock{0x34, 0x0A, 0x45, 0x85})) << "this unit corrupts";
    // Unit 2 stays for six transactions: the fourth probe above was its first, the block write its
    // second, and these four are the third to sixth. The next probe finds it gone.
    for (int i = 0; i < 4; ++i) (void)probe();
    EXPECT_FALSE(probe()) << "after the last unit the address stays empty";
    EXPECT_FALSE(probe());
}

// A bounce: the bridge misses one acknowledge, at the first transaction after N that finds it
// there, and only that one; on a line, the gap between units does not count as the bounce.
TEST(SimKitTest, ABouncingBridgeMissesOneAcknowledge) {
    struct Case {
        std::string what;
        SimConfig config;
        std::vector<bool> answers;
    };
    SimConfig one;
    one.faults.bounceAfter = 2;
    SimConfig line;
    line.line = {{{0x01, 0xFF, 0x00, 0x00}, false, 2}, {{0x11, 0x22, 0x33, 0x44}, false, 3}};
    line.lineGap = 1;
    // Probes 1 and 2 use up unit 1, probe 3 falls in the gap, and the due bounce waits for probe
    // 4, unit 2's first. That missed probe still counts towards unit 2's three, so it answers
    // probes 5 and 6 and is gone at probe 7.
    line.faults.bounceAfter = 2;
    const std::vector<Case> cases = {
        {"one bridge", one, {true, true, false, true, true}},
        {"a line: the empty gap is no bounce, the next unit's first probe is", line,
         {true, true, false, false, true, true, false}},
    };
    for (const Case& c : cases) {
        SimFixture sim(c.config);
        std::vector<bool> answers;
        for (std::size_t i = 0; i < c.answers.size(); ++i) answers.push_back(I2cProbe(*sim.kit, sim.handle, 0x20));
        EXPECT_EQ(answers, c.answers) << c.what;
    }
}

}  // namespace
}  // namespace pendrel
