/*
 * Looks an id up in the map and returns a copy of its text.
 */
#include "app/lang/StringTable.h"

namespace pendrel {

std::optional<std::string> StringTable::Find(int id) const
{
    auto it = entries.find(id);
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

}  // namespace pendrel
