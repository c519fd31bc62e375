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

// The string table of the PE image `image` (the bytes of the file). Every block of 16 strings
// takes the first language entry found under it. A well-formed file without string resources
// gives an empty table.
StringTableRead ReadPeStringTable(std::span<const std::uint8_t> image);

// Reads `file` (at most kMaxLanguageLibraryBytes) and then its string table.
StringTableRead OpenPeStringTable(const std::filesystem::path& file);

}  // namespace pendrel
