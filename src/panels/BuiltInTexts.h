#pragma once
// The mode names and scene-list prefixes, built into the program in English and German. They are
// not string-table texts: the flag germanTexts picks the table once at start-up.

#include <array>
#include <string_view>

#include "panels/SwitchSettings.h"

namespace pendrel {

struct BuiltInTexts {
    std::array<std::string_view, kModeCount> modeNames;  // index = SwitchMode number
    std::string_view goToPrefix;
    std::string_view stepPrefix;
};

inline constexpr BuiltInTexts kEnglishTexts{
    {"Two switch up/down dimming", "Two switch on/off", "Single switch dimming",
     "Single switch on/off", "Go to scene", "Step through scenes", "Single locking switch on/off"},
    "Go to",
    "From 0 to",
};

inline constexpr BuiltInTexts kGermanTexts{
    {"Zwei Taster hoch/runter Dimmen", "Zwei Taster an/aus", "Ein Taster Dimmen",
     "Ein Taster an/aus", "Gehe zu Szene", "Springe durch Szenen", "Ein Schalter an/aus"},
    "Gehe zu",
    "Von 0 bis",
};

inline const BuiltInTexts& BuiltInTextsFor(bool germanTexts)
{
    return germanTexts ? kGermanTexts : kEnglishTexts;
}

}  // namespace pendrel
