// Save, then Open into another dialog, gives back what the user had set, over a sample of
// panel states that holds every mode and scene row, every address type, every short address and
// every group of both panels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigDialogSupport.h"
#include "support/DialogFixture.h"

namespace pendrel::test {
namespace {

struct PanelTarget {
    int modeRow;
    int sceneRow;  // only for the scene modes; -1 otherwise
    int addressType;
    int shortAddress;
    int group;
};

// Every mode row, and for the scene modes every scene row: 5 + 16 + 15 states for Function 1,
// 3 + 16 + 15 for Function 2.
std::vector<std::pair<int, int>> ModeAndSceneRows(Panel panel)
{
    std::vector<std::pair<int, int>> rows;
    const int goTo = RowOfMode(panel, SwitchMode::GoToScene);
    const int step = RowOfMode(panel, SwitchMode::StepThroughScenes);
    for (int mode = 0; mode < kModeCount - BindingOf(panel).firstMode; ++mode) {
        const int scenes = mode == goTo ? 16 : mode == step ? 15 : 0;
        if (scenes == 0) rows.emplace_back(mode, -1);
        for (int scene = 0; scene < scenes; ++scene) rows.emplace_back(mode, scene);
    }
    return rows;
}

// The user's way to a panel state: both lists are set through their radios, then the radio
// that stays checked, then mode and scene.
std::string ActionsFor(int n, const PanelTarget& t)
{
    const std::string p = std::to_string(n);
    std::string a = "r" + p + "=S a" + p + "=" + std::to_string(t.shortAddress) + " r" + p + "=G g" + p + "=" +
                    std::to_string(t.group) + " r" + p + "=" + "ASG"[t.addressType] + " m" + p + "=" +
                    std::to_string(t.modeRow);
    if (t.sceneRow >= 0) a += " s" + p + "=" + std::to_string(t.sceneRow);
    return a + " ";
}

// What a Save keeps of one panel: scene rows count only in the scene modes.
std::string Kept(const Controls& c, Panel panel)
{
    const PanelBinding& b = BindingOf(panel);
    const int mode = c[b.modeList].selected;
    const bool sceneMode = mode == RowOfMode(panel, SwitchMode::GoToScene) ||
                           mode == RowOfMode(panel, SwitchMode::StepThroughScenes);
    std::string s = "mode " + std::to_string(mode) + " type " + std::to_string(c.CheckedRadio(b.radios)) +
                    " address " + std::to_string(c[b.shortAddressList].selected) + " group " +
                    std::to_string(c[b.groupList].selected);
    if (sceneMode) s += " scene " + c[b.sceneList].rows.at(static_cast<std::size_t>(c[b.sceneList].selected));
    return s;
}

std::string Expected(Panel panel, const PanelTarget& t)
{
    std::string s = "mode " + std::to_string(t.modeRow) + " type " + std::to_string(t.addressType) + " address " +
                    std::to_string(t.shortAddress) + " group " + std::to_string(t.group);
    if (t.sceneRow >= 0) {
        const bool goTo = t.modeRow == RowOfMode(panel, SwitchMode::GoToScene);
        s += goTo ? " scene Go to " + std::to_string(t.sceneRow) : " scene From 0 to " + std::to_string(t.sceneRow + 1);
    }
    return s;
}

TEST(ConfigRoundTrip, OpenGivesBackWhatWasSaved)
{
    const auto rows1 = ModeAndSceneRows(Panel::Function1);
    const auto rows2 = ModeAndSceneRows(Panel::Function2);
    ASSERT_EQ(rows1.size(), 36u);
    ASSERT_EQ(rows2.size(), 34u);

    // 64 samples reach every short address; the strides walk every mode and scene row, address
    // type and group of each panel (7 and 5 share no factor with 34 and 16).
    for (int k = 0; k < 64; ++k) {
        const auto [mode1, scene1] = rows1[static_cast<std::size_t>(k) % rows1.size()];
        const auto [mode2, scene2] = rows2[static_cast<std::size_t>(k * 7) % rows2.size()];
        const PanelTarget one{mode1, scene1, k % 3, k, k % 16};
        const PanelTarget two{mode2, scene2, (k + 1) % 3, 63 - k, (k * 5) % 16};
        // Function 1 in a single-switch mode first, so that Function 2 takes input.
        const std::string actions = "m1=2 " + ActionsFor(2, two) + ActionsFor(1, one);

        DialogFixture saver;
        Perform(saver.dlg, actions);
        ASSERT_EQ(Kept(saver.c(), Panel::Function1), Expected(Panel::Function1, one)) << actions;
        ASSERT_EQ(Kept(saver.c(), Panel::Function2), Expected(Panel::Function2, two)) << actions;
        const auto path = saver.dir->path() / "round.cfg";
        saver.host.fileAnswers.push_back(path);
        saver.dlg.OnSaveConfig();

        DialogFixture opener;
        opener.host.fileAnswers.push_back(path);
        opener.dlg.OnOpenConfig();
        EXPECT_EQ(Kept(opener.c(), Panel::Function1), Expected(Panel::Function1, one)) << "saved after: " << actions;
        EXPECT_EQ(Kept(opener.c(), Panel::Function2), Expected(Panel::Function2, two)) << "saved after: " << actions;
        EXPECT_TRUE(saver.host.messages.empty() && opener.host.messages.empty()) << actions;
    }
}

}  // namespace
}  // namespace pendrel::test
