#pragma once
// The language libraries german.dll and english.dll beside the executable, and the user's
// user-interface language as a Windows language identifier.

#include "app/lang/StringTable.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pendrel {

// German as used in Germany: the one language identifier that counts as German.
inline constexpr std::uint16_t kLanguageGermanGermany = 1031;
inline constexpr std::uint16_t kLanguageEnglishUs = 1033;

inline constexpr std::string_view kGermanLibraryName = "german.dll";
inline constexpr std::string_view kEnglishLibraryName = "english.dll";

enum class LibraryChoice { None, German, English };

struct LanguageLibrary {
    // What the existence tests chose; stands even when the file cannot be opened.
    LibraryChoice choice = LibraryChoice::None;
    // The opened library's texts, each block in the language the user would see where the library
    // holds several; nullopt when there is none or it cannot be opened.
    std::optional<StringTable> texts;
    // Why the chosen library could not be opened; empty otherwise.
    std::string openError;
};

// The directory of the running executable; empty when it cannot be determined. (One file per
// platform: /proc/self/exe, or GetModuleFileNameW.)
std::filesystem::path GetModuleDirectory();

// The choice made at the start of each use: german.dll (only for 1031), else english.dll, else
// none, by the existence of the names in `moduleDirectory`; the chosen file is then opened.
// An empty `moduleDirectory` chooses nothing: libraries are never looked up relative to the
// working directory.
LanguageLibrary SelectLanguageLibrary(std::uint16_t uiLanguage,
                                      const std::filesystem::path& moduleDirectory);

// Text `id` for one use: from the opened library when there is one (empty when it lacks the id,
// with no fallback), else from the executable's own English table.
std::string LoadLocalizedText(const LanguageLibrary& library, int id);

// Windows language identifier of a POSIX locale name ("de_DE.UTF-8" -> 1031, "de_AT" -> 3079,
// "en_US" -> 1033); 1033 for "C", "POSIX", empty or unknown names. A language without territory
// gives its default variant ("de" -> 1031); a known language with a territory not in the table
// gives the language's neutral identifier ("de_BE" -> 7), which counts as no particular variant.
std::uint16_t LanguageIdFromLocaleName(std::string_view locale);

// The locale name that decides the user-interface language: the first of LC_ALL, LC_MESSAGES
// and LANG that is set and non-empty (null = unset); empty when none is.
std::string_view EffectiveLocaleName(const char* lcAll, const char* lcMessages, const char* lang);

// The user's user-interface language: on Linux from LC_ALL, LC_MESSAGES and LANG, the first one
// set and non-empty; on Windows from GetUserDefaultUILanguage.
std::uint16_t UserDefaultUiLanguage();

}  // namespace pendrel
