#pragma once
// Opening one language library for its texts, the platform's way: on Linux our own reader of the
// PE file's string table, on Windows the system loader (as a data file, never run) and
// LoadStringW. Either way a damaged file is "cannot be opened", with the reason.

#include <filesystem>

#include "app/lang/PeStringTable.h"

namespace pendrel {

StringTableRead OpenLanguageLibrary(const std::filesystem::path& file);

}  // namespace pendrel
