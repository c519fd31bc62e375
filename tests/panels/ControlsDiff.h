#pragma once
// Compares two whole dialog states control by control, for "nothing changed" checks.

#include <string>

#include "panels/Controls.h"

namespace pendrel::test {

inline bool SameState(const ControlState& a, const ControlState& b)
{
    return a.text == b.text && a.enabled == b.enabled && a.rows == b.rows && a.selected == b.selected &&
           a.checked == b.checked && a.icon == b.icon;
}

// The ids of the controls whose state differs, as "1005 1006"; empty when the two are the same.
inline std::string DifferingControls(const Controls& a, const Controls& b)
{
    std::string ids;
    for (const auto& [id, state] : a.All()) {
        if (!b.Has(id) || !SameState(state, b[id])) ids += (ids.empty() ? "" : " ") + std::to_string(id);
    }
    for (const auto& [id, state] : b.All()) {
        if (!a.Has(id)) ids += (ids.empty() ? "" : " ") + std::to_string(id);
    }
    return ids;
}

}  // namespace pendrel::test
