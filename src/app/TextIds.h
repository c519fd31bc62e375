#pragma once
// String-table ids of the program's texts, from the one English table in res/.

#include <optional>
#include <string_view>

namespace pendrel {

enum TextId : int {
#define PENDREL_TEXT(id, name, text) name = id,
#include "english_strings.inc"
#undef PENDREL_TEXT
};

// The executable's own English text of `id`; nullopt for an id the table does not hold.
std::optional<std::string_view> ExecutableText(int id);

}  // namespace pendrel
