#pragma once
// The executable's own English string table, used when no language library is opened.

#include <optional>
#include <string_view>

#include "TextIds.h"

namespace pendrel {

// The executable's own English text of `id`; nullopt for an id the table does not hold.
std::optional<std::string_view> ExecutableText(int id);

}  // namespace pendrel
