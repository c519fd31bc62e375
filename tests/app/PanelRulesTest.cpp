// The function panels follow the user's choices: each case is a list of user actions and the
// resulting state of both panels (see PanelSnapshot.h for the notation).

#include <gtest/gtest.h>

#include "panels/ControlIds.h"
#include "support/DialogFixture.h"
#include "support/PanelSnapshot.h"
#include "support/UserActions.h"

namespace pendrel::test {
namespace {

struct Case {
    const char* actions;
    const char* function1;
    const char* function2;
};

// clang-format off
constexpr Case kCases[] = {
    {"",                          "M0e Sgo0d RAe A0d G0d", "M0d Sgo0d RAd A0d G0d red"},
    // Single-switch modes switch Function 2 on; scene modes refill and enable the scene list.
    {"m1=2",                      "M2e Sgo0d RAe A0d G0d", "M0e Sgo0d RAe A0d G0d green"},
    {"m1=4",                      "M4e Sgo0e RAe A0d G0d", "M0e Sgo0d RAe A0d G0d green"},
    {"m1=5",                      "M5e Sst0e RAe A0d G0d", "M0e Sgo0d RAe A0d G0d green"},
    // Every choice of a scene mode resets the scene to row 0, also of the list already shown.
    {"m1=4 s1=7 m1=4",            "M4e Sgo0e RAe A0d G0d", "M0e Sgo0d RAe A0d G0d green"},
    {"m1=5 s1=9 m1=4",            "M4e Sgo0e RAe A0d G0d", "M0e Sgo0d RAe A0d G0d green"},
    // Leaving a scene mode disables the list, which keeps showing the chosen scene.
    {"m1=4 s1=7 m1=3",            "M3e Sgo7d RAe A0d G0d", "M0e Sgo0d RAe A0d G0d green"},
    // A two-switch mode switches all of Function 2 off and keeps its selections.
    {"m1=2 r2=S a2=9 m2=2 s2=5 m1=1", "M1e Sgo0d RAe A0d G0d", "M2d Sgo5d RSd A9d G0d red"},
    // Back from a two-switch mode only the radios and the mode list come back.
    {"m1=2 r2=S m1=1 m1=2",       "M2e Sgo0d RAe A0d G0d", "M0e Sgo0d RSe A0d G0d green"},
    {"m1=2 r2=S m1=1 m1=2 r2=S",  "M2e Sgo0d RAe A0d G0d", "M0e Sgo0d RSe A0e G0d green"},
    {"m1=2 m2=2 m1=0 m1=4",       "M4e Sgo0e RAe A0d G0d", "M2e Sgo0d RAe A0d G0d green"},
    {"m1=2 m2=2 m1=0 m1=4 m2=2",  "M4e Sgo0e RAe A0d G0d", "M2e Sgo0e RAe A0d G0d green"},
    // Function 2's own modes touch only its scene list.
    {"m1=3 m2=3 s2=4",            "M3e Sgo0d RAe A0d G0d", "M3e Sst4e RAe A0d G0d green"},
    {"m1=3 m2=3 s2=4 m2=4",       "M3e Sgo0d RAe A0d G0d", "M4e Sst4d RAe A0d G0d green"},
    // Address radios enable the list beside them and set the scene list by the mode.
    {"r1=S",                      "M0e Sgo0d RSe A0e G0d", "M0d Sgo0d RAd A0d G0d red"},
    {"r1=G g1=15",                "M0e Sgo0d RGe A0d G15e", "M0d Sgo0d RAd A0d G0d red"},
    {"r1=S a1=5 r1=A",            "M0e Sgo0d RAe A5d G0d", "M0d Sgo0d RAd A0d G0d red"},
    {"m1=5 s1=3 m1=2 r1=G",       "M2e Sst3d RGe A0d G0e", "M0e Sgo0d RAe A0d G0d green"},
    {"m1=2 m2=3 s2=6 m2=0 m2=3 s2=6 r2=A", "M2e Sgo0d RAe A0d G0d", "M3e Sst6e RAe A0d G0d green"},
    // Disabled controls take no input.
    {"!m2=3 !r2=S",               "M0e Sgo0d RAe A0d G0d", "M0d Sgo0d RAd A0d G0d red"},
};
// clang-format on

TEST(PanelRules, UserActionsGiveTheseStates)
{
    for (const Case& c : kCases) {
        DialogFixture f;
        Perform(f.dlg, c.actions);
        EXPECT_EQ(Snapshot(f.c(), Panel::Function1), c.function1) << "after: " << c.actions;
        EXPECT_EQ(Snapshot(f.c(), Panel::Function2), c.function2) << "after: " << c.actions;
    }
}

TEST(PanelRules, SettingsFollowTheControls)
{
    DialogFixture f;
    Perform(f.dlg, "m1=5 s1=3 r1=G g1=7 m2=2 s2=11 r2=S a2=42");
    const SwitchSettings one = f.dlg.panels().SettingsOf(Panel::Function1);
    EXPECT_EQ(one.mode, SwitchMode::StepThroughScenes);
    EXPECT_EQ(one.scene, 3);
    EXPECT_EQ(one.addressType, AddressType::Group);
    EXPECT_EQ(one.group, 7);
    const SwitchSettings two = f.dlg.panels().SettingsOf(Panel::Function2);
    EXPECT_EQ(two.mode, SwitchMode::GoToScene) << "Function 2's row 2 is mode 4";
    EXPECT_EQ(two.scene, 11);
    EXPECT_EQ(two.addressType, AddressType::Single);
    EXPECT_EQ(two.shortAddress, 42);
}

TEST(PanelRules, SceneListsReadAsTheBridgeCountsScenes)
{
    DialogFixture f;
    Perform(f.dlg, "m1=5");
    const auto& step = f.c()[ControlId::Function1SceneList].rows;
    ASSERT_EQ(step.size(), 15u) << "no step row for scene 0";
    EXPECT_EQ(step.front(), "From 0 to 1");
    EXPECT_EQ(step.back(), "From 0 to 15");
}

}  // namespace
}  // namespace pendrel::test
