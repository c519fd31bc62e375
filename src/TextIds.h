#pragma once
// String-table ids of the program's texts, from the one English table in res/. Every layer that
// asks for a message names its text by these ids; the dialog loads the text in the user's language.

namespace pendrel {

enum TextId : int {
#define PENDREL_TEXT(id, name, text) name = id,
#include "english_strings.inc"
#undef PENDREL_TEXT
};

}  // namespace pendrel
