/*
 * Reads the three locale variables afresh at each call and maps the winning one to an identifier.
 */
#include "app/lang/LanguageLibrary.h"

#include <cstdlib>

namespace pendrel {

std::uint16_t UserDefaultUiLanguage()
{
    return LanguageIdFromLocaleName(
        EffectiveLocaleName(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
}

}  // namespace pendrel
