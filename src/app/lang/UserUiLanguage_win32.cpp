/*
 * Asks Windows directly, so no locale variable or table is involved.
 */
#include "app/lang/LanguageLibrary.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace pendrel {

std::uint16_t UserDefaultUiLanguage()
{
    return ::GetUserDefaultUILanguage();
}

}  // namespace pendrel
