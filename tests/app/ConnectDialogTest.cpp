// Connect in the dialog on the simulated dongle: what the user sees for each outcome.

#include <gtest/gtest.h>

#include "TextIds.h"
#include "device/DongleClaim.h"
#include "device/kits/sim/SimKit.h"
#include "panels/ControlIds.h"
#include "support/DialogFixture.h"

namespace pendrel::test {
namespace {

// Each kit gets a clock of its own, so no test shares simulated time with another.
SimKit MakeKit(SimConfig config)
{
    return SimKit(std::move(config), std::make_unique<ManualSimClock>());
}

// A simulated world and what the dialog must show after one click on Connect in it.
struct Case {
    const char* name;
    SimConfig world;
    const char* message;  // nullptr: no message box
    int dongleIcon;
    int bridgeIcon;
    const char* serialLabel;
    // One flag for both buttons: they are expected to be enabled together or not at all.
    bool writeAndRead;
    // Picks the colour of the serial label. It is separate from writeAndRead because a dongle
    // without a bridge counts as connected while both buttons stay disabled.
    bool connected;
};

// The dongles are identical copies, serial included, so World(2, 0x20) gives two that both read
// PD0000042. A `bridge` of nullopt leaves the bridge out.
SimConfig World(int dongles, std::optional<std::uint8_t> bridge, std::vector<std::uint8_t> devices = {})
{
    SimConfig w;
    w.dongles.assign(dongles, SimDongleSpec{ProductIdA, L"PD0000042"});
    w.bridgeAddress = bridge;
    w.devices = std::move(devices);
    return w;
}

TEST(ConnectDialog, OutcomesShowAsTheUserExpects)
{
    constexpr int red = ResourceId::RedCrossIcon, green = ResourceId::GreenCheckIcon,
                  yellow = ResourceId::YellowBanIcon;
    // The first three worlds have a bridge at 0x20, yet only the first shows it in green: without
    // exactly one dongle the bridge icon stays red.
    const Case cases[] = {
        {"bridge found", World(1, 0x20), nullptr, green, green, "Serialnumber: PD0000042", true, true},
        {"no dongle", World(0, 0x20), "No or invalid USB-Dongle found.", red, red, "No Serialnumber", false, false},
        {"two dongles", World(2, 0x20), "Too many USB-Dongles found. Please connect only one.", yellow, red,
         "No Serialnumber", false, false},
        {"no bridge", World(1, std::nullopt), "No ZAZA-Zorovo found. Please check the connection.", green, red,
         "Serialnumber: PD0000042", false, true},
    };
    for (const Case& c : cases) {
        // A new kit and dialog for each case, so messages and busy periods do not add up across
        // cases. The kit is declared first because the fixture holds a pointer to it and must be
        // destroyed before it.
        SimKit kit = MakeKit(c.world);
        DialogFixture f(&kit);
        f.dlg.UserClicks(ControlId::Connect);
        const auto& messages = f.host.messages;
        if (c.message) {
            // An ASSERT, because messages[0] would read past the end of an empty list. It leaves
            // the whole test, so the cases after a failing one do not run.
            ASSERT_EQ(messages.size(), 1u) << c.name;
            EXPECT_EQ(messages[0], (ShownMessage{c.message, "Ravelin-DALI-Gateway Programmer", 0x10})) << c.name;
        } else {
            EXPECT_TRUE(messages.empty()) << c.name;
        }
        EXPECT_EQ(f.c()[ControlId::DongleStatusIcon].icon, c.dongleIcon) << c.name;
        EXPECT_EQ(f.c()[ControlId::BridgeStatusIcon].icon, c.bridgeIcon) << c.name;
        EXPECT_EQ(f.c()[ControlId::SerialLabel].text, c.serialLabel) << c.name;
        EXPECT_EQ(f.c()[ControlId::Write].enabled, c.writeAndRead) << c.name;
        EXPECT_EQ(f.c()[ControlId::Read].enabled, c.writeAndRead) << c.name;
        // Red is in the lowest byte: 0x00C800 is RGB(0, 200, 0) and 0x0000C8 is RGB(200, 0, 0).
        EXPECT_EQ(f.dlg.OnCtlColor(ControlId::SerialLabel), c.connected ? 0x00C800u : 0x0000C8u) << c.name;
        // A lower bound, so Connect may split its work into several busy periods; the next check
        // demands that the last one has ended.
        EXPECT_GE(f.host.busyPeriods, 1) << c.name << ": Connect shows the busy cursor";
        EXPECT_FALSE(f.host.busy) << c.name << ": the busy cursor must end";
    }
}

TEST(ConnectDialog, CancellingTheScanLeavesTheDongleConnectedWithoutABridge)
{
    SimKit kit = MakeKit(World(1, 0x20));
    DialogFixture f(&kit);
    // Must be set before the click: the scan runs inside UserClicks, and its outcome is checked
    // right after it.
    f.host.cancelAtProgress = true;
    f.dlg.UserClicks(ControlId::Connect);
    // The last text is still about address 1, so the scan stopped at its first report and did not
    // go on to the bridge at 0x20, which is 32.
    EXPECT_EQ(f.host.lastProgressText, "Searching for the ZAZA-Zorovo: address 1 of 127");
    EXPECT_EQ(f.host.progressTitle, "Searching for the ZAZA-Zorovo") << "the progress window's own title";
    EXPECT_EQ(f.host.progressCancelText, "Cancel") << "the progress window's Cancel button";
    EXPECT_TRUE(f.host.messages.empty()) << "a cancelled scan shows no message";
    // The dongle was opened before the scan began, so the cancel takes nothing back from it; only
    // the bridge stays "not found".
    EXPECT_EQ(f.c()[ControlId::DongleStatusIcon].icon, ResourceId::GreenCheckIcon);
    EXPECT_EQ(f.c()[ControlId::BridgeStatusIcon].icon, ResourceId::RedCrossIcon);
    EXPECT_FALSE(f.c()[ControlId::Write].enabled);
    // Zero stands for no bridge in the connection.
    EXPECT_EQ(f.dlg.connection().bridgeAddress, 0);
}

TEST(ConnectDialog, TheProgressWindowSpeaksGermanWithTheGermanLibrary)
{
    // Declared before the fixture, so the folder object outlives the dialog that gets its texts
    // from there.
    TempDir dir;
    std::filesystem::copy_file(PENDREL_GERMAN_DLL, dir.path() / "german.dll");
    SimKit kit = MakeKit(World(1, 0x20));
    DialogFixture f(&kit, 1031, dir.path());
    // Ends the scan at its first report; the window's texts have been set by then and stay in the
    // host to be checked.
    f.host.cancelAtProgress = true;
    f.dlg.UserClicks(ControlId::Connect);
    EXPECT_EQ(f.host.progressTitle, "Suche nach dem ZAZA-Zorovo");
    EXPECT_EQ(f.host.progressCancelText, "Abbrechen") << "a German Cancel button, whatever the toolkit's language";
}

// A dongle that another program holds: the dialog says so in its language, sends nothing to it,
// and the dongle icon stays at "not found".
TEST(ConnectDialog, ADongleInUseElsewhereIsSaidAndLeftAlone)
{
    // 1033 is English and 1031 German. The German library is present in both rounds, so the
    // English message must come from the language id and not from a library that could not be
    // found.
    const std::pair<std::uint16_t, const char*> languages[] = {
        {1033, "The USB-Dongle is in use by another program. Close that program first."},
        {1031, "Der USB-Dongle wird von einem anderen Programm benutzt. Beenden Sie zuerst dieses Programm."},
    };
    for (const auto& [language, message] : languages) {
        TempDir dir;
        std::filesystem::copy_file(PENDREL_GERMAN_DLL, dir.path() / "german.dll");
        SimConfig world = World(1, 0x20);
        // The claims live in this round's own folder, so the test cannot meet the claims of a
        // running program or of another test.
        world.claims = ClaimSpace::At((dir.path() / "claims").string());
        // Plays the other program. It is taken before the click and kept in a variable until the
        // round ends; its name ends in the serial that World gives the dongle, which is how the
        // two claims meet.
        const ClaimAttempt other = TakeClaim(world.claims, "sim-serial-PD0000042");
        SimKit kit = MakeKit(world);
        DialogFixture f(&kit, language, dir.path());
        f.dlg.UserClicks(ControlId::Connect);
        // Compares the whole list, so a second message would fail the test as well as a wrong one.
        EXPECT_EQ(f.host.messages, (std::vector<ShownMessage>{{message, "Ravelin-DALI-Gateway Programmer", 0x10}}));
        EXPECT_EQ(f.c()[ControlId::DongleStatusIcon].icon, ResourceId::RedCrossIcon);
        EXPECT_FALSE(f.c()[ControlId::Write].enabled);
        // The kit's trace records the reports sent to it; an empty one shows that the dialog
        // stopped before talking to the dongle.
        EXPECT_TRUE(kit.Trace().Entries().empty()) << "a report went to a dongle that another program holds";
    }
}

// The kit's reason why a dongle could not be used, with what it names, in the dialog's words.
TEST(ConnectDialog, ADongleThatCannotBeOpenedIsNamed)
{
    // Counts one dongle but refuses to open it, so the dialog cannot answer with its "no dongle"
    // message and has to give the reason for the refusal.
    class NoPermissionKit final : public NullKit {
    public:
        int DongleCount() override { return 1; }
        DongleOpening OpenDongle(const std::optional<std::string>&) override
        {
            // No handle, the reason, and the name of the dongle; the name must turn up inside the
            // message below.
            return {nullptr, OpenProblem::NoPermission, "/dev/hidraw3"};
        }
    };
    TempDir dir;
    std::filesystem::copy_file(PENDREL_GERMAN_DLL, dir.path() / "german.dll");
    NoPermissionKit kit;
    DialogFixture f(&kit, 1031, dir.path());
    f.dlg.UserClicks(ControlId::Connect);
    // Stops here if there is no message, since the next check reads the first one.
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text,
              "Der USB-Dongle /dev/hidraw3 ist angeschlossen, aber Sie dürfen ihn nicht öffnen. Installieren Sie die "
              "udev-Regel des Programms (sein Paket bringt sie mit), ziehen Sie dann den Dongle ab und stecken Sie ihn "
              "wieder an.");
    EXPECT_EQ(f.c()[ControlId::DongleStatusIcon].icon, ResourceId::RedCrossIcon);
}

// Enter in a Windows dialog usually presses the default button and so may end the dialog. Here it
// must change nothing: the handle, the open dialog and the enabled Write button all remain.
TEST(ConnectDialog, EnterKeepsTheDialogAndTheDongle)
{
    SimKit kit = MakeKit(World(1, 0x20));
    DialogFixture f(&kit);
    f.dlg.UserClicks(ControlId::Connect);
    f.dlg.UserPressesEnter();
    EXPECT_NE(f.dlg.connection().dongleHandle, nullptr) << "Enter closed the dongle";
    EXPECT_FALSE(f.host.endResult.has_value()) << "Enter ended the dialog";
    EXPECT_TRUE(f.c()[ControlId::Write].enabled);
}

TEST(ConnectDialog, EveryEndOfTheDialogClosesTheDongle)
{
    // Member pointers let one body test each way out. Every round needs a new dialog, because the
    // one before has been ended.
    for (auto end : {&CPendrelProgrammerDlg::OnClose, &CPendrelProgrammerDlg::OnExit,
                     &CPendrelProgrammerDlg::UserPressesEscape}) {
        SimKit kit = MakeKit(World(1, 0x20));
        DialogFixture f(&kit);
        f.dlg.UserClicks(ControlId::Connect);
        // Without this the null check after the end would also pass if Connect had opened nothing.
        ASSERT_NE(f.dlg.connection().dongleHandle, nullptr);
        (f.dlg.*end)();
        EXPECT_EQ(f.dlg.connection().dongleHandle, nullptr);
        // Checks that the dialog ended, not with which result.
        EXPECT_TRUE(f.host.endResult.has_value());
    }
}

}  // namespace
}  // namespace pendrel::test
