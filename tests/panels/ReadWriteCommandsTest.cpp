// Write and Read on the simulated dongle and bridge, with each fault the sim can inject: the
// outcome, the message, every report on the wire both ways, and what the panels show.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ControlsDump.h"
#include "PanelSetup.h"
#include "app/DialogHost.h"
#include "TextIds.h"
#include "device/I2cTransport.h"
#include "device/kits/sim/SimKit.h"
#include "panels/ReadWriteCommands.h"
#include "support/DialogFixture.h"
#include "support/PanelSnapshot.h"

namespace pendrel::test {
namespace {

constexpr auto F1 = Panel::Function1;
constexpr auto F2 = Panel::Function2;

// A sim bridge at 0x20 behind a model-A dongle, opened and switched to I2C mode as Connect leaves
// it (one transfer so far: the enable report), and a dialog whose panels the commands work on.
struct SimBridge {
    // The unplug count includes the enable report sent here, and the simulated bridge holds
    // `block` before the first command runs.
    explicit SimBridge(SimFaults faults = {}, BridgeBlock block = {0x3A, 0x0A, 0x45, 0xFF})
    {
        SimConfig config;
        config.faults = faults;
        config.block = block;
        auto manual = std::make_unique<ManualSimClock>();
        clock = manual.get();
        kit = std::make_unique<SimKit>(std::move(config), std::move(manual));
        connection.dongleHandle = kit->DongleOpen();
        kit->DongleSetTimeout(connection.dongleHandle, kConnectReadTimeoutMs);
        I2cEnable(*kit, connection.dongleHandle);
        // 0x20 shifted left by one, which leaves bit 0 for the direction: writes go out to 40 and
        // the read request to 41, as in the expected reports below.
        connection.bridgeAddress = 0x40;
        connection.dongleConnected = true;
        // Drops the enable report from the trace, so Wire() starts with the first report of the
        // command. That transfer still counts towards unplugAfter.
        kit->Trace().Clear();
    }
    std::string Wire() const { return kit->Trace().Text(); }

    std::unique_ptr<SimKit> kit;
    ManualSimClock* clock = nullptr;
    Connection connection;
    // Built without a kit, so its dialog runs on the fixture's null kit; the tests hand the sim
    // kit and the connection to the commands themselves.
    DialogFixture dialog;
};

// The count includes the enable report, not just the command's own transfers. For a Write, 3 lets
// the block and its reply through and fails the pointer; 6 lets the read-back request out and
// loses only its reply.
SimFaults Unplugged(int afterTransfers)
{
    SimFaults faults;
    faults.unplugAfter = afterTransfers;
    return faults;
}

// Function 1 GoToScene 3 on short address 5, Function 2 StepThroughScenes to 4 on group 2.
void SetExamplePanels(FunctionPanels& panels)
{
    UserSets(panels, F1, {SwitchMode::SingleSwitchDimming, 0, AddressType::All, 0, 0});
    UserSets(panels, F2, {SwitchMode::StepThroughScenes, 3, AddressType::Group, 0, 2});
    // Replaces the settings of the first call, so Function 1 ends on scene row 3 and short address
    // 5.
    UserSets(panels, F1, {SwitchMode::GoToScene, 3, AddressType::Single, 5, 0});
}

// The last four bytes are the settings of SetExamplePanels, two per function. 34 is scene row 3 in
// the high digit and mode 4 in the low one; 0A is short address 5 times 2. 45 is mode 5 with row 3
// stored as 4, since stepping counts its scenes from 1; 84 is 80 plus group 2 times 2.
const char* const kBlockOut = "> pipe 1: 02 C6 40 08 34 0A 45 84\n";
const char* const kBlockIn = "< pipe 1: 02 06 00 00 00 00 00 00\n";
const char* const kPointerOut = "> pipe 1: 02 C2 40 08 00 00 00 00\n";
const char* const kPointerIn = "< pipe 1: 02 02 00 00 00 00 00 00\n";
const char* const kRequestOut = "> pipe 1: 03 04 41 00 00 00 00 00\n";
const char* const kNoReply = "< pipe 1: [no reply]\n";

struct WriteCase {
    const char* fault;
    SimFaults faults;
    WriteOutcome outcome;
    int textId;
    unsigned type;
    // Reports in order, both directions, each with its own newline. The test joins them and
    // compares the whole trace, so a missing, extra or swapped report fails.
    std::vector<std::string> wire;
};

// Runs one Write per case and checks how far it got. A report that cannot be sent, or a read-back
// that is incomplete or differs, gives the transfer error; a missing or short reply gives the read
// error. The Write is verified when the read-back has a count of 4 and the same four bytes.
TEST(WriteCommand, EachFaultGivesItsMessageAndTheseReports)
{
    SimFaults writeFails, writeShort, noReply, replyShort, stalls, badCount, corrupts;
    writeFails.writeFails = writeShort.writeShort = noReply.noReply = replyShort.replyShort = true;
    stalls.stalls = badCount.badCount = corrupts.bridgeCorrupts = true;
    constexpr unsigned kError = kMessageBoxIconError;
    const std::string readBack = "< pipe 1: 03 04 34 0A 45 84 00 00\n";
    // clang-format off
    const WriteCase cases[] = {
        {"none", {}, WriteOutcome::Verified, IDS_TRANSFER_OK, kMessageBoxIconInformation,
         {kBlockOut, kBlockIn, kPointerOut, kPointerIn, kRequestOut, readBack}},
        {"write fails", writeFails, WriteOutcome::BlockNotSent, IDS_TRANSFER_ERROR, kError,
         {"> pipe 1: 02 C6 40 08 34 0A 45 84 [failed]\n"}},
        {"write short", writeShort, WriteOutcome::BlockNotSent, IDS_TRANSFER_ERROR, kError,
         {"> pipe 1: 02 C6 40 08 34 0A 45 84 [sent 7 of 8]\n"}},
        // No reply to the block: no read-back is tried.
        {"no reply", noReply, WriteOutcome::BlockNotAnswered, IDS_READ_ERROR, kError, {kBlockOut, kNoReply}},
        {"stalls", stalls, WriteOutcome::BlockNotAnswered, IDS_READ_ERROR, kError, {kBlockOut, kNoReply}},
        {"reply short", replyShort, WriteOutcome::BlockNotAnswered, IDS_READ_ERROR, kError,
         {kBlockOut, "< pipe 1: 02 06 00 00 00 00 00 [7 of 8]\n"}},
        {"bridge corrupts", corrupts, WriteOutcome::ReadBackDiffers, IDS_TRANSFER_ERROR, kError,
         {kBlockOut, kBlockIn, kPointerOut, kPointerIn, kRequestOut, "< pipe 1: 03 04 34 0A 45 85 00 00\n"}},
        // The bus moved three bytes: the four data bytes cannot confirm the Write.
        {"bad count", badCount, WriteOutcome::ReadBackIncomplete, IDS_TRANSFER_ERROR, kError,
         {kBlockOut, kBlockIn, kPointerOut, kPointerIn, kRequestOut, "< pipe 1: 03 03 34 0A 45 84 00 00\n"}},
        // Unplugged after the enable and the block's two transfers: no pointer reply is read.
        {"unplugged after the block", Unplugged(3), WriteOutcome::ReadBackNotSent, IDS_TRANSFER_ERROR, kError,
         {kBlockOut, kBlockIn, "> pipe 1: 02 C2 40 08 00 00 00 00 [failed]\n",
          "> pipe 1: 03 04 41 00 00 00 00 00 [failed]\n"}},
        {"unplugged before the read-back reply", Unplugged(6), WriteOutcome::ReadBackNotAnswered, IDS_READ_ERROR,
         kError, {kBlockOut, kBlockIn, kPointerOut, kPointerIn, kRequestOut, kNoReply}},
    };
    // clang-format on
    for (const WriteCase& c : cases) {
        // A fresh bridge per case, because the transfer count and the stored block carry over from
        // one command to the next.
        SimBridge sim(c.faults);
        FunctionPanels& panels = sim.dialog.dlg.panels();
        SetExamplePanels(panels);
        // A copy, not a reference: c() returns the live controls, which would equal themselves
        // after any change.
        const Controls before = sim.dialog.c();
        std::vector<CommandMessage> shown;
        const WriteOutcome outcome = WriteCommand(*sim.kit, sim.connection, panels, [&](int textId, unsigned type) {
            shown.push_back({textId, type});
        });

        EXPECT_EQ(outcome, c.outcome) << "fault: " << c.fault;
        // Has to be an ASSERT because shown[0] is read next; a failure ends the test, and the
        // cases after it do not run.
        ASSERT_EQ(shown.size(), 1u) << "fault: " << c.fault << ": a Write shows exactly one message";
        EXPECT_EQ(shown[0].textId, c.textId) << "fault: " << c.fault;
        EXPECT_EQ(shown[0].type, c.type) << "fault: " << c.fault;
        std::string wire;
        for (const auto& line : c.wire) wire += line;
        EXPECT_EQ(sim.Wire(), wire) << "fault: " << c.fault;
        EXPECT_EQ(DumpControls(sim.dialog.c()), DumpControls(before)) << "fault: " << c.fault << ": Write changed controls";
    }
}

// Follows the settings all the way round: from the panels into bytes, into the bridge, and back
// into a dialog that was never given them.
TEST(WriteCommand, TheBridgeKeepsWhatWasWrittenAndAReadShowsIt)
{
    SimBridge sim;
    FunctionPanels& panels = sim.dialog.dlg.panels();
    SetExamplePanels(panels);
    const auto ignore = [](int, unsigned) {};
    ASSERT_EQ(WriteCommand(*sim.kit, sim.connection, panels, ignore), WriteOutcome::Verified);
    // The bridge started with 3A 0A 45 FF, so the first and last bytes show that the Write
    // arrived.
    EXPECT_EQ(sim.kit->Bus()->Block(), (BridgeBlock{0x34, 0x0A, 0x45, 0x84}));

    // A second dialog reads the same bridge and shows the same settings.
    DialogFixture other;
    ASSERT_EQ(ReadCommand(*sim.kit, sim.connection, other.dlg.panels()).outcome, ReadOutcome::Applied);
    for (Panel panel : kPanels) {
        const SwitchSettings wrote = panels.SettingsOf(panel);
        const SwitchSettings read = other.dlg.panels().SettingsOf(panel);
        EXPECT_EQ(read.mode, wrote.mode) << "panel " << static_cast<int>(panel);
        EXPECT_EQ(read.scene, wrote.scene) << "panel " << static_cast<int>(panel);
        EXPECT_EQ(read.addressType, wrote.addressType) << "panel " << static_cast<int>(panel);
    }
    // Only the address in use is compared, because the block has no room for the other list: 84
    // says group 2 and nothing about a short address row.
    EXPECT_EQ(other.dlg.panels().SettingsOf(F1).shortAddress, 5);
    EXPECT_EQ(other.dlg.panels().SettingsOf(F2).group, 2);
}

struct ReadCase {
    const char* fault;
    SimFaults faults;
    ReadOutcome outcome;
    std::vector<std::string> wire;
};

// Read goes on to the request even when the pointer could not be sent or got no reply, so both
// reports appear in those cases; after a failed send no reply is awaited. A short reply counts as
// no reply although the four data bytes are in it, while a full report with count 3 is an invalid
// block.
TEST(ReadCommand, AFailedReadLeavesEveryControlAsItWas)
{
    SimFaults writeFails, writeShort, noReply, replyShort, stalls, badCount;
    writeFails.writeFails = writeShort.writeShort = noReply.noReply = replyShort.replyShort = true;
    stalls.stalls = badCount.badCount = true;
    // clang-format off
    const ReadCase cases[] = {
        {"write fails", writeFails, ReadOutcome::RequestNotSent,
         {"> pipe 1: 02 C2 40 08 00 00 00 00 [failed]\n", "> pipe 1: 03 04 41 00 00 00 00 00 [failed]\n"}},
        {"write short", writeShort, ReadOutcome::RequestNotSent,
         {"> pipe 1: 02 C2 40 08 00 00 00 00 [sent 7 of 8]\n", "> pipe 1: 03 04 41 00 00 00 00 00 [sent 7 of 8]\n"}},
        {"no reply", noReply, ReadOutcome::NoReply, {kPointerOut, kNoReply, kRequestOut, kNoReply}},
        {"stalls", stalls, ReadOutcome::NoReply, {kPointerOut, kNoReply, kRequestOut, kNoReply}},
        {"reply short", replyShort, ReadOutcome::NoReply,
         {kPointerOut, "< pipe 1: 02 02 00 00 00 00 00 [7 of 8]\n", kRequestOut,
          "< pipe 1: 03 04 35 0A 02 FF 00 [7 of 8]\n"}},
        {"bad count", badCount, ReadOutcome::InvalidBlock,
         {kPointerOut, kPointerIn, kRequestOut, "< pipe 1: 03 03 35 0A 02 FF 00 00\n"}},
        {"unplugged after the pointer", Unplugged(3), ReadOutcome::RequestNotSent,
         {kPointerOut, kPointerIn, "> pipe 1: 03 04 41 00 00 00 00 00 [failed]\n"}},
        {"unplugged before the reply", Unplugged(4), ReadOutcome::NoReply,
         {kPointerOut, kPointerIn, kRequestOut, kNoReply}},
    };
    // clang-format on
    for (const ReadCase& c : cases) {
        // Differs from the 34 0A 45 84 that the example panels stand for, so a Read that applied
        // these bytes despite a fault would change the controls.
        SimBridge sim(c.faults, {0x35, 0x0A, 0x02, 0xFF});
        SetExamplePanels(sim.dialog.dlg.panels());
        const Controls before = sim.dialog.c();

        EXPECT_EQ(ReadCommand(*sim.kit, sim.connection, sim.dialog.dlg.panels()).outcome, c.outcome) << "fault: " << c.fault;
        std::string wire;
        for (const auto& line : c.wire) wire += line;
        EXPECT_EQ(sim.Wire(), wire) << "fault: " << c.fault;
        EXPECT_EQ(DumpControls(sim.dialog.c()), DumpControls(before)) << "fault: " << c.fault << ": Read changed controls";
    }
}

TEST(ReadCommand, AValidBlockShowsInBothPanels)
{
    SimBridge sim({}, {0x35, 0x0A, 0x02, 0xFF});
    SetExamplePanels(sim.dialog.dlg.panels());
    ASSERT_EQ(ReadCommand(*sim.kit, sim.connection, sim.dialog.dlg.panels()).outcome, ReadOutcome::Applied);
    EXPECT_EQ(sim.Wire(), std::string(kPointerOut) + kPointerIn + kRequestOut + "< pipe 1: 03 04 35 0A 02 FF 00 00\n");
    // 35 is mode 5 with step scene 3, shown as row 2, and 0A is short address 5.
    EXPECT_EQ(Snapshot(sim.dialog.c(), F1), "M5e Sst2e RSe A5e G0d");
    // 02 is row 0 of this panel's mode list and FF selects all. Scene row 3 and group 2 are left
    // over from SetExamplePanels, since the new settings use neither.
    EXPECT_EQ(Snapshot(sim.dialog.c(), F2), "M0e Sst3d RAe A0d G2d green") << "scene list keeps its rows";
}

}  // namespace
}  // namespace pendrel::test
