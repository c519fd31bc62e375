#include "config/ConfigCommands.h"

#include <cerrno>
#include <cstdint>

#include "config/ConfigKeys.h"
#include "config/ConfigValue.h"
#include "panels/ControlIds.h"

namespace pendrel {

namespace {

std::string_view SectionOf(Panel panel)
{
    return kConfigSections[static_cast<std::size_t>(panel)];
}

// Row numbers of Function 1's mode list that take both inputs of the bridge.
bool IsTwoSwitchRow(std::int32_t function1ModeRow)
{
    return function1ModeRow == RowOfMode(Panel::Function1, SwitchMode::TwoSwitchUpDownDimming) ||
           function1ModeRow == RowOfMode(Panel::Function1, SwitchMode::TwoSwitchOnOff);
}

// The panel's six values in the order they are written: address_type, address, group,
// dapc_cmd, mode, scene.
std::array<std::int32_t, 6> ValuesOf(const FunctionPanels& panels, Panel panel)
{
    const PanelBinding& b = BindingOf(panel);
    const Controls& c = panels.controls();
    return {panels.CheckedAddressType(panel), c[b.shortAddressList].selected, c[b.groupList].selected,
            0, c[b.modeList].selected, c[b.sceneList].selected};
}

struct SectionRead {
    std::int32_t addressType;
    std::int32_t modeRow;
};

// Sets one panel from its section. `function2Off`: Function 1 was read as a two-switch mode,
// so every enabling is left out and Function 2 stays as DisableFunction2Panel left it.
// The address type's radio is checked only after both panels are set.
SectionRead ApplySection(FunctionPanels& panels, Panel panel, const ProfileDocument& file,
                          bool function2Off)
{
    const PanelBinding& b = BindingOf(panel);
    Controls& c = panels.controls();
    const std::string_view section = SectionOf(panel);
    const auto enable = [&](int id, bool on) {
        if (!(on && function2Off)) c.Enable(id, on);
    };

    const std::int32_t type = ReadConfigValue(file, section, kKeyAddressType);
    if (type == static_cast<int>(AddressType::All) || type == static_cast<int>(AddressType::Single) ||
        type == static_cast<int>(AddressType::Group)) {
        enable(b.shortAddressList, type == static_cast<int>(AddressType::Single));
        enable(b.groupList, type == static_cast<int>(AddressType::Group));
    }
    c.SelectRow(b.shortAddressList, ReadConfigValue(file, section, kKeyAddress));
    c.SelectRow(b.groupList, ReadConfigValue(file, section, kKeyGroup));
    enable(b.modeList, true);
    const std::int32_t modeRow = ReadConfigValue(file, section, kKeyMode);
    c.SelectRow(b.modeList, modeRow);

    if (panel == Panel::Function1) {
        if (IsTwoSwitchRow(modeRow)) {
            panels.DisableFunction2Panel();
        } else {
            // Only the icon and the radios here; Function 2's own section enables the rest.
            c.SetIcon(ControlId::Function2StateIcon, ResourceId::GreenPowerIcon);
            for (int radio : BindingOf(Panel::Function2).radios) c.Enable(radio, true);
        }
    }

    // The raw row is compared, so a row the list lacks counts as a mode without a scene.
    const bool goTo = modeRow == RowOfMode(panel, SwitchMode::GoToScene);
    const bool step = modeRow == RowOfMode(panel, SwitchMode::StepThroughScenes);
    if (goTo || step) {
        if (goTo)
            panels.FillGoToSceneList(panel);
        else
            panels.FillStepSceneList(panel);
        c.SelectRow(b.sceneList, ReadConfigValue(file, section, kKeyScene));
        enable(b.sceneList, true);
    } else {
        c.Enable(b.sceneList, false);
    }
    return {type, modeRow};
}

}  // namespace

SaveResult SaveConfig(const FunctionPanels& panels, const std::filesystem::path& path)
{
    // Merge into what the file holds. A file that cannot be read is left alone: writing our
    // keys alone over it would lose the rest of its content.
    LoadResult loaded = LoadProfile(path);
    if (!loaded.ok()) return loaded.error();
    ProfileDocument& file = loaded.document();

    for (Panel panel : kPanels) {
        const auto values = ValuesOf(panels, panel);
        for (std::size_t i = 0; i < kConfigKeysInOrder.size(); ++i) {
            if (!WriteConfigValue(file, SectionOf(panel), kConfigKeysInOrder[i], values[i]))
                return FileError{"set " + std::string(kConfigKeysInOrder[i]), path, EINVAL, {}, {}};
        }
    }
    return SaveProfile(file, path);
}

OpenResult OpenConfig(FunctionPanels& panels, const std::filesystem::path& path)
{
    // The whole file is read before any control changes, so a failed read changes nothing.
    LoadResult loaded = LoadProfile(path);
    if (!loaded.ok()) return loaded.error();
    const ProfileDocument& file = loaded.document();

    const SectionRead one = ApplySection(panels, Panel::Function1, file, false);
    const SectionRead two = ApplySection(panels, Panel::Function2, file, IsTwoSwitchRow(one.modeRow));

    // An address type outside the three radios leaves none of them checked.
    const auto radioIndex = [](std::int32_t type) {
        return (type >= 0 && type <= 2) ? static_cast<int>(type) : kNoSelection;
    };
    Controls& c = panels.controls();
    c.CheckRadio(BindingOf(Panel::Function1).radios, radioIndex(one.addressType));
    c.CheckRadio(BindingOf(Panel::Function2).radios, radioIndex(two.addressType));
    return OpenResult();
}

}  // namespace pendrel
