#pragma once
// A bounds-checked reader of the string table (RT_STRING resources) of a Windows PE file, such as
// the resource-only language libraries german.dll and english.dll. Nothing of the file runs;
// any malformed, truncated or hostile file reads as "cannot be opened", with the reason.

#include "app/lang/StringTable.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace pendrel {

struct [[nodiscard]] StringTableRead {
    std::optional<StringTable> texts;  // the table, when the file could be read
    std::string error;                 // why the file cannot be opened, otherwise
};

// The string table of the PE image `image` (the bytes of the file) as the platform's string
// loading reads it for a user of `uiLanguage` (a Windows language identifier): every block of 16
// strings takes, of the languages it is held in, `uiLanguage`, else that language's neutral
// sublanguage, else the neutral language, else English (United States), else the first.
// A well-formed file without string resources gives an empty table.
StringTableRead ReadPeStringTable(std::span<const std::uint8_t> image, std::uint16_t uiLanguage);

// Reads `file` (at most kMaxLanguageLibraryBytes) and then its string table.
StringTableRead OpenPeStringTable(const std::filesystem::path& file, std::uint16_t uiLanguage);

}  // namespace pendrel
