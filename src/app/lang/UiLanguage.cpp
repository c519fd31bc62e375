/*
 * Turns a POSIX locale name into a Windows language identifier. The name is cut at its codeset or
 * modifier, split into language and territory, and looked up in a fixed table, with US English as
 * the answer when nothing fits. EffectiveLocaleName comes first in that path: it picks which
 * variable's value is parsed, and its empty result is accepted by the parser.
 */
#include "app/lang/LanguageLibrary.h"

#include <cctype>
#include <string>

namespace pendrel {
namespace {

struct LocaleLanguage {
    std::string_view language;   // ISO 639 code, lower case
    std::string_view territory;  // ISO 3166 code, upper case; the first row of a language is its default
    std::uint16_t languageId;    // Windows language identifier
};

// Common locales. A language's neutral identifier is the low 10 bits of any of its rows.
constexpr LocaleLanguage kLocales[] = {
    {"de", "DE", 1031}, {"de", "AT", 3079}, {"de", "CH", 2055}, {"de", "LU", 4103},
    {"de", "LI", 5127},
    {"en", "US", 1033}, {"en", "GB", 2057}, {"en", "AU", 3081}, {"en", "CA", 4105},
    {"en", "NZ", 5129}, {"en", "IE", 6153}, {"en", "ZA", 7177}, {"en", "IN", 16393},
    {"en", "SG", 18441},
    {"fr", "FR", 1036}, {"fr", "BE", 2060}, {"fr", "CA", 3084}, {"fr", "CH", 4108},
    {"fr", "LU", 5132},
    {"it", "IT", 1040}, {"it", "CH", 2064},
    {"es", "ES", 3082}, {"es", "MX", 2058}, {"es", "AR", 11274}, {"es", "US", 21514},
    {"nl", "NL", 1043}, {"nl", "BE", 2067},
    {"pt", "BR", 1046}, {"pt", "PT", 2070},
    {"sv", "SE", 1053}, {"sv", "FI", 2077},
    {"zh", "CN", 2052}, {"zh", "TW", 1028}, {"zh", "HK", 3076}, {"zh", "SG", 4100},
    {"nb", "NO", 1044}, {"no", "NO", 1044}, {"nn", "NO", 2068},
    {"da", "DK", 1030}, {"fi", "FI", 1035}, {"pl", "PL", 1045}, {"cs", "CZ", 1029},
    {"sk", "SK", 1051}, {"sl", "SI", 1060}, {"hr", "HR", 1050}, {"hu", "HU", 1038},
    {"ro", "RO", 1048}, {"bg", "BG", 1026}, {"el", "GR", 1032}, {"ru", "RU", 1049},
    {"uk", "UA", 1058}, {"tr", "TR", 1055}, {"ja", "JP", 1041}, {"ko", "KR", 1042},
    {"ar", "SA", 1025}, {"he", "IL", 1037},
};

constexpr std::uint16_t kPrimaryLanguageMask = 0x3FF;

std::string Cased(std::string_view text, int (*convert)(int))
{
    std::string out;
    // tolower and toupper are undefined for negative values other than EOF, which a plain char
    // above 0x7F may be, so each goes through unsigned char.
    for (char c : text) out += static_cast<char>(convert(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::uint16_t LanguageIdFromLocaleName(std::string_view locale)
{
    // language[_territory][.codeset][@modifier]
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Tested after the cut, so "C.UTF-8" counts as "C" too.
    if (locale.empty() || locale == "C" || locale == "POSIX") return kLanguageEnglishUs;
    const auto underscore = locale.find('_');
    const std::string language = Cased(locale.substr(0, underscore), ::tolower);
    // npos + 1 wraps to 0, so without this test "sv" would become its own territory "SV", match no
    // row and yield the neutral 29 instead of 1053.
    const std::string territory =
        underscore == std::string_view::npos ? std::string{} : Cased(locale.substr(underscore + 1), ::toupper);

    const LocaleLanguage* languageDefault = nullptr;
    for (const LocaleLanguage& row : kLocales) {
        if (row.language != language) continue;
        // Row order matters: the first row of a language is what a bare "de" gets, here 1031.
        if (!languageDefault) languageDefault = &row;
        if (row.territory == territory) return row.languageId;
    }
    if (!languageDefault) return kLanguageEnglishUs;
    if (territory.empty()) return languageDefault->languageId;
    // A known language in a territory without a row keeps just its primary part: "de_BE" finds the
    // default 1031 (0x407), and 0x407 & 0x3FF gives 7.
    return languageDefault->languageId & kPrimaryLanguageMask;
}

std::string_view EffectiveLocaleName(const char* lcAll, const char* lcMessages, const char* lang)
{
    // A variable that is set but empty counts as unset, so an empty LC_ALL still lets LANG decide.
    // The view returned points into the caller's string.
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value) return value;
    return {};
}

}  // namespace pendrel
