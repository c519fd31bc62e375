#pragma once
// The language libraries german.dll and english.dll beside the executable, and the user's
// user-interface language as a Windows language identifier.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pendrel {

// German as used in Germany: the one language identifier that counts as German.
inline constexpr std::uint16_t kLanguageGermanGermany = 1031;
inline constexpr std::uint16_t kLanguageEnglishUs = 1033;

// The string texts of one opened library, by string-table id (UTF-8).
struct StringTable {
    std::map<int, std::string> entries;
    // The text of `id`; nullopt when the library has none.
    std::optional<std::string> Find(int id) const;
};

enum class LibraryChoice { None, German, English };

struct LanguageLibrary {
    // What the existence tests chose; stands even when the file cannot be opened.
    LibraryChoice choice = LibraryChoice::None;
    // The opened library's texts; nullopt when there is none or it cannot be opened.
    std::optional<StringTable> texts;
};

// The directory of the running executable; empty when it cannot be determined.
std::filesystem::path GetModuleDirectory();

// The choice made at the start of each use: german.dll (only for 1031), else english.dll, else
// none, by the existence of the names in `moduleDirectory`; the chosen file is then opened.
LanguageLibrary SelectLanguageLibrary(std::uint16_t uiLanguage,
                                      const std::filesystem::path& moduleDirectory);

// Windows language identifier of a POSIX locale name ("de_DE.UTF-8" -> 1031, "de_AT" -> 3079,
// "en_US" -> 1033); 1033 for "C", "POSIX", empty or unknown names.
std::uint16_t LanguageIdFromLocaleName(std::string_view locale);

// The user-interface language from LC_ALL, LC_MESSAGES and LANG, the first one set and non-empty.
std::uint16_t UserDefaultUiLanguage();

}  // namespace pendrel
