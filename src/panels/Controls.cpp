/*
 * Changes to an existing control go through At, which raises the revision before the caller
 * assigns, so setting a value equal to the old one still counts. Lookups use at(), so an unknown
 * id throws std::out_of_range instead of adding an empty control.
 */
#include "panels/Controls.h"


namespace pendrel {

void Controls::Create(int id, ControlState initial)
{
    ++revision_;
    controls_[id] = std::move(initial);
}

const ControlState& Controls::operator[](int id) const
{
    return controls_.at(id);
}

ControlState& Controls::At(int id)
{
    ++revision_;  // every change goes through here
    return controls_.at(id);
}

void Controls::SetText(int id, std::string text) { At(id).text = std::move(text); }
void Controls::Enable(int id, bool enabled) { At(id).enabled = enabled; }
void Controls::SetIcon(int id, int resourceId) { At(id).icon = resourceId; }

void Controls::ResetRows(int id)
{
    auto& list = At(id);
    list.rows.clear();
    list.selected = kNoSelection;
}

void Controls::AddRow(int id, std::string text)
{
    At(id).rows.push_back(std::move(text));
}

void Controls::SelectRow(int id, int row)
{
    auto& list = At(id);
    // With two rows, 0 and 1 pass; 2 and -1 both clear the selection.
    const bool inRange = row >= 0 && static_cast<std::size_t>(row) < list.rows.size();
    list.selected = inRange ? row : kNoSelection;
}

void Controls::CheckRadio(std::span<const int> group, int index)
{
    // Each radio counts as a change, so a group of three raises the revision by three.
    for (std::size_t i = 0; i < group.size(); ++i)
        At(group[i]).checked = static_cast<int>(i) == index;
}

int Controls::CheckedRadio(std::span<const int> group) const
{
    for (std::size_t i = 0; i < group.size(); ++i)
        if ((*this)[group[i]].checked) return static_cast<int>(i);
    return kNoSelection;
}

}  // namespace pendrel
