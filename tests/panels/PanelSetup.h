#pragma once
// Puts a panel into given settings the way a user would: choose the mode (which refills the scene
// list), pick the scene, click the radio, pick the rows. Also lists every setting a user can give
// one panel.

#include <vector>

#include "panels/FunctionPanels.h"

namespace pendrel::test {

inline void UserSets(FunctionPanels& panels, Panel panel, const SwitchSettings& s)
{
    Controls& c = panels.controls();
    const PanelBinding& b = BindingOf(panel);
    if (s.mode) {
        c.SelectRow(b.modeList, RowOfMode(panel, *s.mode));
        panels.OnSelectMode(panel);
    }
    c.SelectRow(b.sceneList, s.scene);
    if (s.addressType) {
        c.CheckRadio(b.radios, static_cast<int>(*s.addressType));
        panels.OnSelectAddressType(panel);
    }
    c.SelectRow(b.shortAddressList, s.shortAddress);
    c.SelectRow(b.groupList, s.group);
}

// Every mode with every scene its list offers (other modes keep scene row 0), times every address
// type with every row of its list. The list not in use keeps a row that varies with the case.
inline std::vector<SwitchSettings> ReachableSettings(Panel panel)
{
    std::vector<SwitchSettings> all;
    const int firstMode = BindingOf(panel).firstMode;
    for (int m = firstMode; m < kModeCount; ++m) {
        const auto mode = static_cast<SwitchMode>(m);
        const int scenes = mode == SwitchMode::GoToScene ? 16 : mode == SwitchMode::StepThroughScenes ? 15 : 1;
        for (int scene = 0; scene < scenes; ++scene) {
            const auto add = [&](AddressType type, int shortAddress, int group) {
                all.push_back({mode, scene, type, shortAddress, group});
            };
            add(AddressType::All, scene % 64, (m + scene) % 16);
            for (int a = 0; a < 64; ++a) add(AddressType::Single, a, (a + m) % 16);
            for (int g = 0; g < 16; ++g) add(AddressType::Group, (g * 5 + scene) % 64, g);
        }
    }
    return all;
}

}  // namespace pendrel::test
