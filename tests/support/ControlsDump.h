#pragma once
// Every control with every part of its state, one line each, for "nothing changed" checks: a
// difference shows as the line of the control that changed.

#include <sstream>
#include <string>

#include "panels/Controls.h"

namespace pendrel::test {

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

}  // namespace pendrel::test
