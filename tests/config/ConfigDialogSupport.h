#pragma once
// Helpers for the Save Config and Open Config tests: user actions in the panel notation of
// PanelRulesTest, a dump of every control for "nothing changed" checks, and file bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "app/PendrelProgrammerDlg.h"
#include "panels/FunctionPanels.h"

namespace pendrel::test {

// Actions: "m1=4" chooses row 4 of Function 1's mode list, "s2=7" row 7 of Function 2's scene
// list, "a1=5" / "g1=3" rows of the short-address / group lists, "r2=S" clicks Function 2's
// "Single" radio (A, S, G). An action on a disabled control is a fault of the test itself:
// it would do nothing and leave the panels in another state than the case means.
inline void Perform(CPendrelProgrammerDlg& dlg, const std::string& actions)
{
    std::istringstream in(actions);
    std::string action;
    while (in >> action) {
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
        ASSERT_TRUE(dlg.controls()[id].enabled) << "action " << action << " on a disabled control in: " << actions;
        if (action[0] == 'r')
            dlg.UserClicks(id);
        else
            dlg.UserSelectsRow(id, std::stoi(value));
    }
}

// Every control with every part of its state, one line each, so that a difference shows as
// the line of the control that changed.
inline std::string DumpControls(const Controls& controls)
{
    std::ostringstream out;
    for (const auto& [id, s] : controls.All()) {
        out << id << " '" << s.text << "' " << (s.enabled ? "enabled" : "disabled") << " sel=" << s.selected
            << (s.checked ? " checked" : "") << " icon=" << s.icon << " rows=";
        for (const std::string& row : s.rows) out << row << '|';
        out << '\n';
    }
    return out.str();
}

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace pendrel::test
