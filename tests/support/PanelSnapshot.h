#pragma once
// One line that shows a panel's whole state, so panel tests read as tables:
//   "M4e Sgo3d RSe A5e G0d" = mode row 4 enabled, go-to scene list row 3 disabled, radio Single
//   checked and the radios enabled, short address row 5 enabled, group row 0 disabled;
//   Function 2 adds " red" or " green" for its state icon. "-" is a list without selection or
//   no radio checked; "st" is the step list.

#include <string>

#include "panels/ControlIds.h"
#include "panels/FunctionPanels.h"

namespace pendrel::test {

inline std::string Snapshot(const Controls& c, Panel panel)
{
    const PanelBinding& b = BindingOf(panel);
    auto flag = [&](int id) { return c[id].enabled ? "e" : "d"; };
    auto row = [&](int id) {
        const int r = c[id].selected;
        return r == kNoSelection ? std::string("-") : std::to_string(r);
    };
    const auto& scene = c[b.sceneList];
    const char* sceneKind = scene.rows.size() == 16 ? "go" : scene.rows.size() == 15 ? "st" : "??";
    const int radio = c.CheckedRadio(b.radios);
    const char* radioName = radio == 0 ? "A" : radio == 1 ? "S" : radio == 2 ? "G" : "-";
    // The three radios share one flag in the panel model; show "?" if they ever disagree.
    const bool r0 = c[b.radios[0]].enabled;
    const bool same = r0 == c[b.radios[1]].enabled && r0 == c[b.radios[2]].enabled;
    std::string s = "M" + row(b.modeList) + flag(b.modeList) + " S" + sceneKind + row(b.sceneList) +
                    flag(b.sceneList) + " R" + radioName + (same ? (r0 ? "e" : "d") : "?") + " A" +
                    row(b.shortAddressList) + flag(b.shortAddressList) + " G" + row(b.groupList) +
                    flag(b.groupList);
    if (panel == Panel::Function2) {
        const int icon = c[ControlId::Function2StateIcon].icon;
        s += icon == ResourceId::RedPowerIcon ? " red" : icon == ResourceId::GreenPowerIcon ? " green" : " ?";
    }
    return s;
}

}  // namespace pendrel::test
