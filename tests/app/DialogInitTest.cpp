// The main dialog right after start-up: every control, in English without language libraries.

#include <gtest/gtest.h>

#include "app/DialogTemplate.h"
#include "app/Menus.h"
#include "panels/ControlIds.h"
#include "support/DialogFixture.h"

namespace pendrel::test {
namespace {

// One row of the table of start values. `rows` is the number of list entries, `selected` is -1
// where nothing is selected, and `icon` is 0 for a control without one.
struct Expected {
    int id;
    const char* text;
    bool enabled;
    int rows;
    int selected;
    bool checked;
    int icon;
};

// clang-format off
constexpr Expected kInitialState[] = {
    // id    text                 enabled rows sel  checked icon
    {1000, "Connect",            true,  0,  -1, false, 0},
    {1018, "No Serialnumber",    true,  0,  -1, false, 0},
    {1032, "Function 1",         true,  0,  -1, false, 0},
    {1031, "Function 2",         true,  0,  -1, false, 0},
    {1003, "",                   true,  7,  0,  false, 0},
    {1004, "",                   false, 5,  0,  false, 0},
    {1039, "Mode:",              true,  0,  -1, false, 0},
    {1033, "Scene:",             true,  0,  -1, false, 0},
    {1005, "",                   false, 16, 0,  false, 0},
    {1006, "",                   false, 16, 0,  false, 0},
    {1009, "",                   false, 64, 0,  false, 0},
    {1010, "",                   false, 64, 0,  false, 0},
    {1037, "Group:",             true,  0,  -1, false, 0},
    {1011, "",                   false, 16, 0,  false, 0},
    {1012, "",                   false, 16, 0,  false, 0},
    {1040, "Mode:",              true,  0,  -1, false, 0},
    {1041, "Scene:",             true,  0,  -1, false, 0},
    {1038, "Group:",             true,  0,  -1, false, 0},
    {1014, "Write",              false, 0,  -1, false, 0},
    {1042, "Device",             true,  0,  -1, false, 0},
    {1020, "USB-Dongle:",        true,  0,  -1, false, 0},
    {1021, "Pendrel:",           true,  0,  -1, false, 0},
    {1015, "Read",               false, 0,  -1, false, 0},
    {1022, "All",                true,  0,  -1, true,  0},
    {1023, "Single",             true,  0,  -1, false, 0},
    {1024, "Group",              true,  0,  -1, false, 0},
    {1025, "All",                false, 0,  -1, true,  0},
    {1026, "Single",             false, 0,  -1, false, 0},
    {1027, "Group",              false, 0,  -1, false, 0},
    {1028, "",                   true,  0,  -1, false, 167},
    {1029, "",                   true,  0,  -1, false, 167},
    {1034, "",                   true,  0,  -1, false, 148},
};
// clang-format on

TEST(DialogInit, EveryControlStartsAsTheLayoutSays)
{
    // No language and no folder are given, so the dialog starts with its built-in English texts.
    DialogFixture f;
    std::size_t namedControls = 0;
    // The comparison adds 1 for a control with an id and 0 for one without. Those without an id
    // have no entry in the dialog's controls and are left out of the count.
    for (const auto& t : MainDialogTemplate().controls) namedControls += t.id != kNoControlId;
    // Both counts are asserted before the loop: a control added to the layout but not to the table
    // stops the test here, instead of going unchecked.
    ASSERT_EQ(f.c().All().size(), namedControls);
    ASSERT_EQ(std::size(kInitialState), namedControls) << "the table must cover every control";

    for (const Expected& e : kInitialState) {
        // Adds the control's id to each failure below; the checks are the same for every row and
        // would not tell which control failed.
        SCOPED_TRACE("control " + std::to_string(e.id));
        const ControlState& s = f.c()[e.id];
        EXPECT_EQ(s.text, e.text);
        EXPECT_EQ(s.enabled, e.enabled);
        // The lists differ on purpose: 1003 has 7 rows and 1004 has 5, as Function 2 lacks the
        // two-switch modes.
        EXPECT_EQ(static_cast<int>(s.rows.size()), e.rows);
        // Lists start on their first row, 0, even while they are disabled; controls without rows
        // report -1.
        EXPECT_EQ(s.selected, e.selected);
        // Only 1022 and 1025 start checked, each the "All" of its trio; the second trio is
        // disabled as a whole.
        EXPECT_EQ(s.checked, e.checked);
        EXPECT_EQ(s.icon, e.icon);
    }
}

// Checks the ends of the lists, which together with the row counts of the test above pins their
// range.
TEST(DialogInit, ListsHoldTheEnglishTextsAndNumbers)
{
    DialogFixture f;
    const auto& mode1 = f.c()[ControlId::Function1ModeList].rows;
    EXPECT_EQ(mode1.front(), "Two switch up/down dimming");
    EXPECT_EQ(mode1.back(), "Single locking switch on/off");
    EXPECT_EQ(f.c()[ControlId::Function2ModeList].rows.front(), "Single switch dimming")
        << "Function 2 never offers the two-switch modes";
    EXPECT_EQ(f.c()[ControlId::Function1SceneList].rows.front(), "Go to 0");
    EXPECT_EQ(f.c()[ControlId::Function2SceneList].rows.back(), "Go to 15");
    // The numbers start at 0, so the last of 64 short addresses is 63, and the last of 16 groups
    // is 15.
    EXPECT_EQ(f.c()[ControlId::Function1ShortAddressList].rows.back(), "63");
    EXPECT_EQ(f.c()[ControlId::Function2GroupList].rows.back(), "15");
    // With no German library in use the English menu must be chosen and the count of German texts
    // stay at zero.
    EXPECT_EQ(f.dlg.menuId(), kEnglishMenuId);
    EXPECT_EQ(f.dlg.germanTexts(), 0);
}

// The colour comes from OnCtlColor, which answers per control: a value for the serial label, and
// nullopt for one that keeps its usual colour.
TEST(DialogInit, SerialLabelIsRedUntilADongleIsConnected)
{
    DialogFixture f;
    EXPECT_EQ(f.dlg.OnCtlColor(ControlId::SerialLabel), 0x0000C8u) << "RGB(200, 0, 0)";
    EXPECT_EQ(f.dlg.OnCtlColor(ControlId::Connect), std::nullopt) << "others keep base colours";
}

}  // namespace
}  // namespace pendrel::test
