/*
 * Passes both arguments to the project's own PE reader and returns its result unchanged.
 */
#include "app/lang/SystemLibrary.h"

namespace pendrel {

StringTableRead OpenLanguageLibrary(const std::filesystem::path& file, std::uint16_t uiLanguage)
{
    return OpenPeStringTable(file, uiLanguage);
}

}  // namespace pendrel
