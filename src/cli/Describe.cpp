/*
 * Puts the function panels into words, as text lines or as JSON. WordsOf does the shared work: it
 * joins a panel's settings with the texts of the dialog controls bound to that panel, and
 * DescribePanels and PanelJson only lay out the result. DescribePanels and AddPanelsJson first ask
 * whether Function 1 takes both inputs, and then leave Function 2 undescribed.
 */
#include "cli/Describe.h"

#include "panels/ControlIds.h"

namespace pendrel::cli {
namespace {

// An empty optional means not chosen or not applicable and becomes null in the JSON. The texts use
// "-" for a missing choice, but sceneText stays empty when the mode has no scene.
struct PanelWords {
    std::optional<SwitchMode> mode;
    std::string modeName;
    std::optional<int> scene;  // scene number, or last scene of a step cycle
    std::string sceneText;
    std::optional<AddressType> addressType;
    std::optional<int> number;  // short address or group
    std::string addressText;
};

// Gives "-" when no row is selected or the index lies past the last row, so the lookup below stays
// within the rows.
std::string SelectedText(const Controls& controls, int listId)
{
    const ControlState& list = controls[listId];
    if (list.selected < 0 || list.selected >= static_cast<int>(list.rows.size())) return "-";
    return list.rows[static_cast<std::size_t>(list.selected)];
}

// False while Function 1 has no mode, so Function 2 is then described as usual.
bool TakesBothInputs(const FunctionPanels& panels)
{
    const auto mode = panels.SettingsOf(Panel::Function1).mode;
    return mode && IsTwoSwitchMode(*mode);
}

PanelWords WordsOf(const FunctionPanels& panels, Panel panel)
{
    const Controls& controls = panels.controls();
    const PanelBinding& b = BindingOf(panel);
    const SwitchSettings settings = panels.SettingsOf(panel);
    PanelWords words;
    words.mode = settings.mode;
    words.modeName = SelectedText(controls, b.modeList);
    if (settings.mode == SwitchMode::GoToScene || settings.mode == SwitchMode::StepThroughScenes) {
        words.sceneText = SelectedText(controls, b.sceneList);
        // settings.scene is a row number. Row 3 means scene 3 for go-to, but last scene 4 for a
        // step cycle, hence the added one.
        if (settings.scene != kNoSelection)
            words.scene = settings.scene + (settings.mode == SwitchMode::StepThroughScenes ? 1 : 0);
    }
    words.addressType = settings.addressType;
    // Without an address type there is no radio button to look up, so this return must come before
    // the indexing below.
    if (!settings.addressType) {
        words.addressText = "-";
        return words;
    }
    // The enum's value is the index, so the radios of a binding must stand in the order of
    // AddressType.
    const int radio = b.radios[static_cast<std::size_t>(*settings.addressType)];
    words.addressText = controls[radio].text;
    // All needs no row. The other types append the selected row, as in "Single 5"; with no row
    // chosen the text ends in "-" and the number stays empty.
    if (*settings.addressType != AddressType::All) {
        const bool single = *settings.addressType == AddressType::Single;
        const int row = single ? settings.shortAddress : settings.group;
        if (row != kNoSelection) words.number = row;
        words.addressText += " " + SelectedText(controls, single ? b.shortAddressList : b.groupList);
    }
    return words;
}

std::string_view AddressTypeName(AddressType type)
{
    switch (type) {
    case AddressType::All: return "all";
    case AddressType::Single: return "single";
    case AddressType::Group: return "group";
    }
    return "";
}

// The panel's group-box caption with a colon, as the dialog names the function.
std::string PanelCaption(const Controls& controls, Panel panel)
{
    return controls[panel == Panel::Function1 ? ControlId::Function1Box : ControlId::Function2Box].text + ":";
}

}  // namespace

std::string DescribePanels(const FunctionPanels& panels)
{
    std::string text;
    for (Panel panel : kPanels) {
        text += PanelCaption(panels.controls(), panel) + " ";
        if (panel == Panel::Function2 && TakesBothInputs(panels)) {
            text += "-\n";
            continue;
        }
        const PanelWords words = WordsOf(panels, panel);
        text += words.modeName;
        if (!words.sceneText.empty()) text += ", " + words.sceneText;
        text += "; " + words.addressText + "\n";
    }
    return text;
}

// Writes each key every time, with null where nothing is set, so a reader of the JSON finds the
// same keys for any panel.
JsonObject PanelJson(const FunctionPanels& panels, Panel panel)
{
    const PanelWords words = WordsOf(panels, panel);
    JsonObject json;
    if (words.mode) json.Add("mode", static_cast<int>(*words.mode)); else json.Null("mode");
    json.Add("modeName", words.modeName);
    if (words.scene) json.Add("scene", *words.scene); else json.Null("scene");
    if (!words.sceneText.empty()) json.Add("sceneText", words.sceneText); else json.Null("sceneText");
    if (words.addressType) json.Add("addressType", AddressTypeName(*words.addressType)); else json.Null("addressType");
    if (words.number) json.Add("address", *words.number); else json.Null("address");
    json.Add("addressText", words.addressText);
    return json;
}

void AddPanelsJson(JsonObject& json, const FunctionPanels& panels)
{
    json.Add("function1", PanelJson(panels, Panel::Function1));
    if (TakesBothInputs(panels)) json.Null("function2");
    else json.Add("function2", PanelJson(panels, Panel::Function2));
}

}  // namespace pendrel::cli
