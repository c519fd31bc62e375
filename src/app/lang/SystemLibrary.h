#pragma once
// Opening one language library for its texts, the platform's way: on Linux our own reader of the
// PE file's string table, on Windows the system loader (as a data file, never run) and
// LoadStringW. Either way a damaged file is "cannot be opened", with the reason.

#include <cstdint>
#include <filesystem>

#include "app/lang/PeStringTable.h"

namespace pendrel {

// `uiLanguage` picks among the string tables of several languages as the system loader does.
StringTableRead OpenLanguageLibrary(const std::filesystem::path& file, std::uint16_t uiLanguage);

}  // namespace pendrel
