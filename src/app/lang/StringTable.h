#pragma once
// The string texts of one opened language library, by string-table id.

#include <map>
#include <optional>
#include <string>

namespace pendrel {

// Texts are UTF-8. A library holds no entry for an id whose text is missing or empty.
struct StringTable {
    std::map<int, std::string> entries;
    // The text of `id`; nullopt when the library has none.
    std::optional<std::string> Find(int id) const;
};

}  // namespace pendrel
