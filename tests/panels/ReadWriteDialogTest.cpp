// Write and Read as the user presses them in the dialog: Connect first, then the buttons. The
// messages come through the host with the dialog's caption, and the busy cursor covers the
// transfers but never a message box.

#include <gtest/gtest.h>

#include <memory>

#include "app/PendrelProgrammerDlg.h"
#include "device/I2cTransport.h"
#include "device/kits/sim/SimKit.h"
#include "panels/ControlIds.h"
#include "support/FakeHost.h"
#include "support/PanelSnapshot.h"
#include "support/TempDir.h"

namespace pendrel::test {
namespace {

// Notes the busy state at each message box.
class BusyAwareHost : public FakeHost {
public:
    // One entry per box, in order. The tests do not clear it, so a box shown while connecting
    // would be in it too.
    std::vector<bool> busyAtMessage;
    void MessageBox(const std::string& text, const std::string& caption, unsigned type) override
    {
        busyAtMessage.push_back(busy);
        FakeHost::MessageBox(text, caption, type);
    }
};

struct ConnectedDialog {
    // Connect goes through the same click as a user's, so whatever it shows is already recorded in
    // the host; the tests reset messages and busyPeriods before the button they check.
    explicit ConnectedDialog(SimConfig config = {})
        : kit(std::move(config), std::make_unique<ManualSimClock>()),
          dlg(host, kit, {[] { return std::uint16_t{1033}; }, dir.path()})
    {
        dlg.OnInitDialog();
        dlg.UserClicks(ControlId::Connect);
    }
    const Controls& c() const { return dlg.controls(); }

    // Members are built in declaration order and dlg is built from host, kit and dir.path(), so
    // dlg must stay last.
    TempDir dir;
    BusyAwareHost host;
    SimKit kit;
    CPendrelProgrammerDlg dlg;
};

TEST(ReadWriteDialog, WriteShowsOneMessageWithTheNormalCursor)
{
    ConnectedDialog d;
    // Stands for a successful Connect; without it the clicks below would prove nothing.
    ASSERT_TRUE(d.c()[ControlId::Write].enabled) << "Connect did not find the sim bridge";
    d.dlg.UserSelectsRow(ControlId::Function1ModeList, 6);
    d.dlg.UserClicks(ControlId::Function1Group);
    d.dlg.UserSelectsRow(ControlId::Function1GroupList, 15);
    d.host.messages.clear();
    d.host.busyPeriods = 0;

    d.dlg.UserClicks(ControlId::Write);
    const std::vector<ShownMessage> expected{
        {"Transfer settings successfully", "Ravelin-DALI-Gateway Programmer", kMessageBoxIconInformation}};
    EXPECT_EQ(d.host.messages, expected);
    EXPECT_EQ(d.host.busyAtMessage, std::vector<bool>{false}) << "the box must not show the busy cursor";
    EXPECT_FALSE(d.host.busy) << "busy cursor left on";
    // The host counts only changes from off to on, so 1 means a single busy stretch for the whole
    // Write.
    EXPECT_EQ(d.host.busyPeriods, 1) << "the transfers ran without the busy cursor";
    // 06 is mode row 6 of Function 1, and 9E is 80 plus group 15 times 2. Function 2 was not
    // touched and gives 02 FF.
    EXPECT_EQ(d.kit.Bus()->Block(), (BridgeBlock{0x06, 0x9E, 0x02, 0xFF}));
}

// The bridge alters the block, so the read-back differs and Write must report an error although
// the transfers themselves went through.
TEST(ReadWriteDialog, WriteThatIsNotConfirmedShowsTheErrorText)
{
    SimConfig config;
    config.faults.bridgeCorrupts = true;
    ConnectedDialog d(config);
    d.host.messages.clear();
    d.host.busyPeriods = 0;
    d.dlg.UserClicks(ControlId::Write);
    const std::vector<ShownMessage> expected{
        {"Error when transferring the settings", "Ravelin-DALI-Gateway Programmer", kMessageBoxIconError}};
    EXPECT_EQ(d.host.messages, expected);
    EXPECT_FALSE(d.host.busy) << "busy cursor left on";
}

TEST(ReadWriteDialog, ReadShowsTheBridgeSettingsWithoutAMessage)
{
    SimConfig config;
    config.block = {0x35, 0x0A, 0x02, 0xFF};
    ConnectedDialog d(config);
    d.host.messages.clear();
    d.host.busyPeriods = 0;

    d.dlg.UserClicks(ControlId::Read);
    EXPECT_EQ(Snapshot(d.c(), Panel::Function1), "M5e Sst2e RSe A5e G0d");
    // This panel was never set before the Read, so its unused scene and group lists show row 0.
    EXPECT_EQ(Snapshot(d.c(), Panel::Function2), "M0e Sgo0d RAe A0d G0d green");
    EXPECT_TRUE(d.host.messages.empty());
    EXPECT_EQ(d.host.busyPeriods, 1) << "no busy cursor while reading";
    EXPECT_FALSE(d.host.busy) << "busy cursor left on";
}

}  // namespace
}  // namespace pendrel::test
