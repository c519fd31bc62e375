/*
 * Turns the entries of english_strings.inc into switch cases, so a duplicate id fails to compile.
 */
#include "app/ExecutableText.h"

namespace pendrel {

std::optional<std::string_view> ExecutableText(int id)
{
    switch (id) {
#define PENDREL_TEXT(id, name, text) \
    case id: return text;
#include "english_strings.inc"
#undef PENDREL_TEXT
    default: return std::nullopt;
    }
}

}  // namespace pendrel
