#pragma once
// User actions on the panels in a short notation, performed through the dialog as the platform
// would: "m1=4" chooses row 4 of Function 1's mode list, "s2=7" row 7 of Function 2's scene
// list, "a1=5" / "g1=3" rows of the short-address / group lists, "r2=S" clicks Function 2's
// "Single" radio (A, S, G). An action on a disabled control fails the test, since it would do
// nothing; "!" in front ("!m2=3") marks one that is meant to hit a disabled control.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/PendrelProgrammerDlg.h"
#include "panels/FunctionPanels.h"

namespace pendrel::test {

inline void Perform(CPendrelProgrammerDlg& dlg, const std::string& actions)
{
    std::istringstream in(actions);
    std::string action;
    while (in >> action) {
        const bool onDisabled = action[0] == '!';
        if (onDisabled) action.erase(0, 1);
        const Panel panel = action[1] == '1' ? Panel::Function1 : Panel::Function2;
        const PanelBinding& b = BindingOf(panel);
        const std::string value = action.substr(3);
        int id = 0;
        switch (action[0]) {
        case 'm': id = b.modeList; break;
        case 's': id = b.sceneList; break;
        case 'a': id = b.shortAddressList; break;
        case 'g': id = b.groupList; break;
        case 'r': id = b.radios[std::string("ASG").find(value[0])]; break;
        default: FAIL() << "unknown action " << action;
        }
        ASSERT_EQ(dlg.controls()[id].enabled, !onDisabled)
            << "action " << action << (onDisabled ? " on an enabled" : " on a disabled") << " control in: " << actions;
        if (action[0] == 'r')
            dlg.UserClicks(id);
        else
            dlg.UserSelectsRow(id, std::stoi(value));
    }
}

}  // namespace pendrel::test
