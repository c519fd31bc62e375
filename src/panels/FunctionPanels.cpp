/*
 * Turns a panel's mode and address-type choices into enabled flags, list rows and icons in the
 * shared Controls, and reads the selections back as SwitchSettings. Both panels mostly run through
 * the same code, with a PanelBinding supplying the control ids and the mode of row 0. The two
 * OnSelect handlers take no new value: they read the choice from the controls, so it has to be
 * stored there before they are called. Lists must be filled before a row is selected, because
 * Controls drops a selection that has no row.
 */
#include "panels/FunctionPanels.h"

#include <string>

#include "panels/ControlIds.h"

namespace pendrel {

namespace {

constexpr PanelBinding kFunction1{
    ControlId::Function1ModeList,
    ControlId::Function1SceneList,
    {ControlId::Function1All, ControlId::Function1Single, ControlId::Function1Group},
    ControlId::Function1ShortAddressList,
    ControlId::Function1GroupList,
    static_cast<int>(SwitchMode::TwoSwitchUpDownDimming),
};

// Function 2's list starts at mode 2: it never offers the two-switch modes.
constexpr PanelBinding kFunction2{
    ControlId::Function2ModeList,
    ControlId::Function2SceneList,
    {ControlId::Function2All, ControlId::Function2Single, ControlId::Function2Group},
    ControlId::Function2ShortAddressList,
    ControlId::Function2GroupList,
    static_cast<int>(SwitchMode::SingleSwitchDimming),
};

// This bound is inclusive, while the two counts below are exclusive: their last rows are 15 and
// 63.
constexpr int kLastScene = 15;
constexpr int kGroupCount = 16;
constexpr int kShortAddressCount = 64;

}  // namespace

const PanelBinding& BindingOf(Panel panel)
{
    return panel == Panel::Function1 ? kFunction1 : kFunction2;
}

std::optional<SwitchMode> ModeOfRow(Panel panel, int row)
{
    const int firstMode = BindingOf(panel).firstMode;
    // Function 2 has 7 - 2 = 5 rows, so row 4 gives mode 6 and row 5 gives nullopt. The check
    // keeps the cast below within the enum's values.
    if (row < 0 || row >= kModeCount - firstMode) return std::nullopt;
    return static_cast<SwitchMode>(firstMode + row);
}

int RowOfMode(Panel panel, SwitchMode mode)
{
    // No range check: for Function 2, mode 1 gives 1 - 2 = -1 and mode 0 gives -2. SelectRow turns
    // such rows into no selection.
    return static_cast<int>(mode) - BindingOf(panel).firstMode;
}

void FunctionPanels::FillModeLists()
{
    for (Panel panel : kPanels) {
        const auto& b = BindingOf(panel);
        // The reset also drops the selection, so ModeRow gives kNoSelection until a row is
        // selected again.
        controls_.ResetRows(b.modeList);
        for (int mode = b.firstMode; mode < kModeCount; ++mode)
            controls_.AddRow(b.modeList, std::string(texts_->modeNames[mode]));
    }
}

// Rows are appended without a reset, so the lists must be empty beforehand. Only then does row n
// show the number n, which lets a selected row serve directly as the group or short address.
void FunctionPanels::FillAddressLists()
{
    // One number into both panels' lists at a time, groups first.
    for (int n = 0; n < kGroupCount; ++n)
        for (Panel panel : kPanels) controls_.AddRow(BindingOf(panel).groupList, std::to_string(n));
    for (int n = 0; n < kShortAddressCount; ++n)
        for (Panel panel : kPanels)
            controls_.AddRow(BindingOf(panel).shortAddressList, std::to_string(n));
}

void FunctionPanels::FillSceneList(Panel panel, int firstNumber, std::string_view prefix)
{
    const int list = BindingOf(panel).sceneList;
    controls_.ResetRows(list);
    // The row is the number less firstNumber: in the step list row 0 shows 1 and row 14 shows 15,
    // while in the go-to list row and scene are equal.
    for (int n = firstNumber; n <= kLastScene; ++n)
        controls_.AddRow(list, std::string(prefix) + ' ' + std::to_string(n));
    // A refill loses the earlier scene choice, so a caller that wants another row must select it
    // afterwards.
    controls_.SelectRow(list, 0);
}

void FunctionPanels::FillGoToSceneList(Panel panel)
{
    FillSceneList(panel, 0, texts_->goToPrefix);
}

void FunctionPanels::FillStepSceneList(Panel panel)
{
    FillSceneList(panel, 1, texts_->stepPrefix);
}

void FunctionPanels::DisableFunction2Panel()
{
    const auto& b = kFunction2;
    for (int radio : b.radios) controls_.Enable(radio, false);
    controls_.Enable(b.groupList, false);
    controls_.Enable(b.shortAddressList, false);
    controls_.Enable(b.modeList, false);
    controls_.Enable(b.sceneList, false);
    controls_.SetIcon(ControlId::Function2StateIcon, ResourceId::RedPowerIcon);
}

void FunctionPanels::EnableFunction2Basics()
{
    controls_.SetIcon(ControlId::Function2StateIcon, ResourceId::GreenPowerIcon);
    for (int radio : kFunction2.radios) controls_.Enable(radio, true);
    controls_.Enable(kFunction2.modeList, true);
}

int FunctionPanels::ModeRow(Panel panel) const
{
    return controls_[BindingOf(panel).modeList].selected;
}

int FunctionPanels::CheckedAddressType(Panel panel) const
{
    return controls_.CheckedRadio(BindingOf(panel).radios);
}

// Enabled flags are not consulted: a disabled list still yields its stored row, so whether the
// scene or an address row matters depends on the mode and address type.
SwitchSettings FunctionPanels::SettingsOf(Panel panel) const
{
    const auto& b = BindingOf(panel);
    SwitchSettings s;
    s.mode = ModeOfRow(panel, controls_[b.modeList].selected);
    s.scene = controls_[b.sceneList].selected;
    const int type = CheckedAddressType(panel);
    if (type != kNoSelection) s.addressType = static_cast<AddressType>(type);
    s.shortAddress = controls_[b.shortAddressList].selected;
    s.group = controls_[b.groupList].selected;
    return s;
}

void FunctionPanels::OnSelectMode(Panel panel)
{
    const auto mode = ModeOfRow(panel, ModeRow(panel));
    // Without a valid mode row, every flag, row and icon stays as it was.
    if (!mode) return;
    const int sceneList = BindingOf(panel).sceneList;

    if (panel == Panel::Function1) {
        if (IsTwoSwitchMode(*mode)) {
            controls_.Enable(sceneList, false);
            DisableFunction2Panel();
            // Returning here leaves Function 1's scene rows and selection untouched; the list is
            // only disabled.
            return;
        }
        // Only the radios and the mode list come back: Function 2's other lists keep their
        // flags until its own mode or address type is chosen.
        EnableFunction2Basics();
    }

    // Choosing the same scene mode again also refills the list, which puts the scene back to row
    // 0.
    if (*mode == SwitchMode::GoToScene) {
        controls_.Enable(sceneList, true);
        FillGoToSceneList(panel);
    } else if (*mode == SwitchMode::StepThroughScenes) {
        controls_.Enable(sceneList, true);
        FillStepSceneList(panel);
    } else {
        controls_.Enable(sceneList, false);
    }
}

// Changes enabled flags only. The scene list is not refilled, so its selection survives a change
// of address type.
void FunctionPanels::OnSelectAddressType(Panel panel)
{
    const auto& b = BindingOf(panel);
    const int type = CheckedAddressType(panel);
    // With no radio checked, type is -1 and matches neither value, so both address lists are
    // disabled.
    controls_.Enable(b.shortAddressList, type == static_cast<int>(AddressType::Single));
    controls_.Enable(b.groupList, type == static_cast<int>(AddressType::Group));
    controls_.Enable(b.modeList, true);
    const auto mode = ModeOfRow(panel, ModeRow(panel));
    // An empty optional compares unequal to both modes, so a mode list without selection disables
    // the scene list.
    const bool sceneMode = mode == SwitchMode::GoToScene || mode == SwitchMode::StepThroughScenes;
    controls_.Enable(b.sceneList, sceneMode);
}

}  // namespace pendrel
