#pragma once
// The dialog's controls as data: for every control id its text, enabled flag and, as it applies,
// rows and selected row, checked flag and icon. The view mirrors this state into widgets; nothing
// here raises an event, so a change made by the program never runs a rule.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace pendrel {

inline constexpr int kNoSelection = -1;

struct ControlState {
    std::string text;
    bool enabled = true;
    std::vector<std::string> rows;  // drop-down lists
    int selected = kNoSelection;    // drop-down lists
    bool checked = false;           // radio buttons
    int icon = 0;                   // icon controls: resource id, 0 = no picture
};

class Controls {
public:
    // Creates the control `id` (once, when the dialog is created).
    void Create(int id, ControlState initial);
    bool Has(int id) const { return controls_.count(id) != 0; }

    // The state of `id`; the control must exist.
    const ControlState& operator[](int id) const;

    void SetText(int id, std::string text);
    void Enable(int id, bool enabled);
    void SetIcon(int id, int resourceId);

    // Lists: empty, add a row at the end, select a row. A row the list does not have leaves it
    // without selection.
    void ResetRows(int id);
    void AddRow(int id, std::string text);
    void SelectRow(int id, int row);

    // Checks radio `group[index]` and unchecks the others of the group; an index outside the group
    // leaves none checked.
    void CheckRadio(std::span<const int> group, int index);
    // Index of the checked radio of `group`, or kNoSelection when none is checked.
    int CheckedRadio(std::span<const int> group) const;

    const std::map<int, ControlState>& All() const { return controls_; }

    // Counts the changes made so far, so a view can skip mirroring a state it already shows.
    std::uint64_t Revision() const { return revision_; }

private:
    ControlState& At(int id);
    std::map<int, ControlState> controls_;
    std::uint64_t revision_ = 0;
};

}  // namespace pendrel
