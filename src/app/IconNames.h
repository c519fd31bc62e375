#pragma once
// What the state icons show, in words, for assistive technology: the thing the icon stands for
// and its state, "USB-Dongle: found". The states come from the string table in the user's
// language; "USB-Dongle:" and "Pendrel:" are the labels beside the icons, the same in every
// language.

#include <string>

#include "app/LanguageFrame.h"

namespace pendrel {

struct IconWords {
    std::string found, notFound, severalFound;  // dongle and bridge
    std::string available, off;                 // the function state icons
    std::string function1, function2;           // "Function 1:", "Function 2:"
};

// One use of the language library's texts.
IconWords LoadIconWords(const TextLoader& load);

// The words for icon control `controlId` while it shows picture `resource`; kNoControlId stands
// for the fixed icon of the Function 1 box. Empty for a control or picture that is no state.
std::string IconName(const IconWords& words, int controlId, int resource);

}  // namespace pendrel
