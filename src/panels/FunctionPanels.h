#pragma once
// The two function panels: which controls belong to each, their lists, and the rules by which a
// user's choice of mode or address type enables, fills and selects the panel's other controls.
// Function 1 in a two-switch mode takes both inputs of the bridge and switches Function 2 off.

#include <array>
#include <optional>
#include <string_view>

#include "panels/BuiltInTexts.h"
#include "panels/Controls.h"
#include "panels/SwitchSettings.h"

namespace pendrel {

enum class Panel { Function1 = 0, Function2 = 1 };
inline constexpr std::array<Panel, 2> kPanels{Panel::Function1, Panel::Function2};

struct PanelBinding {
    int modeList;
    int sceneList;
    std::array<int, 3> radios;  // index = AddressType: All, Single, Group
    int shortAddressList;
    int groupList;
    int firstMode;  // the mode shown in row 0 of the mode list
};

const PanelBinding& BindingOf(Panel panel);

// The mode of a mode-list row of `panel`; nullopt for no selection or a row the list lacks.
std::optional<SwitchMode> ModeOfRow(Panel panel, int row);
// The mode-list row of `mode` in `panel` (Function 2 has no row for the two-switch modes).
int RowOfMode(Panel panel, SwitchMode mode);

class FunctionPanels {
public:
    explicit FunctionPanels(Controls& controls) : controls_(controls) {}

    // Picks the built-in mode names and prefixes; set once at start-up from germanTexts.
    void UseTexts(const BuiltInTexts& texts) { texts_ = &texts; }
    const BuiltInTexts& Texts() const { return *texts_; }

    // Empties both mode lists and fills them with the mode names.
    void FillModeLists();
    // Fills the group lists with "0".."15", then the short-address lists with "0".."63".
    void FillAddressLists();

    // Empties the scene list of `panel`, adds "<prefix> <n>" for n = firstNumber..15, selects
    // row 0. The enabled flag stays.
    void FillSceneList(Panel panel, int firstNumber, std::string_view prefix);
    // The go-to list (scenes 0..15) or the step list (last scenes 1..15), with today's prefixes.
    void FillGoToSceneList(Panel panel);
    void FillStepSceneList(Panel panel);

    // Disables every Function 2 control and shows its red power symbol; selections stay.
    void DisableFunction2Panel();
    // Shows Function 2 as available: green icon, radios and mode list enabled.
    void EnableFunction2Basics();

    SwitchSettings SettingsOf(Panel panel) const;
    int ModeRow(Panel panel) const;
    int CheckedAddressType(Panel panel) const;

    // The user chose a row of the panel's mode list (also the row already selected).
    void OnSelectMode(Panel panel);
    // The user clicked one of the panel's address radios; the click has checked it already.
    void OnSelectAddressType(Panel panel);

    Controls& controls() { return controls_; }
    const Controls& controls() const { return controls_; }

private:
    Controls& controls_;
    const BuiltInTexts* texts_ = &kEnglishTexts;
};

}  // namespace pendrel
