// The user-interface language: locale names to Windows language identifiers, and which of
// LC_ALL, LC_MESSAGES and LANG decides.

#include "app/lang/LanguageLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pendrel {
namespace {

TEST(LocaleLanguage, NamesMapToWindowsLanguageIds)
{
    // An identifier is variant * 1024 + language: de_AT is 3 * 1024 + 7 = 3079. The encoding after
    // "." and the modifier after "@" do not count, nor does letter case. A known language with an
    // unknown country gives the bare language number, as en_DE gives 9, while a name with no known
    // language falls back to 1033, English (United States).
    const struct { const char* locale; std::uint16_t id; } cases[] = {
        {"de_DE", 1031}, {"de_DE.UTF-8", 1031}, {"de_DE@euro", 1031}, {"de_DE.ISO-8859-15@euro", 1031},
        {"de_AT.UTF-8", 3079}, {"de_CH", 2055}, {"de_LU", 4103}, {"de_LI", 5127},
        {"de", 1031}, {"de.UTF-8", 1031}, {"DE_de", 1031},
        {"de_BE", 0x07},  // German, but no variant we know: not German as used in Germany
        {"en_US.UTF-8", 1033}, {"en_GB", 2057}, {"en", 1033}, {"en_DE", 0x09},
        {"fr_FR", 1036}, {"fr_CA", 3084}, {"fr", 1036}, {"pt", 1046}, {"zh_TW", 1028},
        {"C", 1033}, {"C.UTF-8", 1033}, {"POSIX", 1033}, {"", 1033}, {"xx_YY", 1033}, {"_DE", 1033},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageIdFromLocaleName(c.locale), c.id) << "locale \"" << c.locale << "\"";
}

TEST(LocaleLanguage, FirstSetAndNonEmptyVariableWins)
{
    // nullptr stands for an unset variable and "" for one that is set but empty. Both are passed
    // over, in the order LC_ALL, LC_MESSAGES, LANG.
    const struct { const char* lcAll; const char* lcMessages; const char* lang; std::string_view expected; } cases[] = {
        {nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, "", ""},
        {nullptr, nullptr, "de_DE", "de_DE"},
        {"", "", "de_DE", "de_DE"},
        {"", "de_AT", "en_US", "de_AT"},
        {"fr_FR", "de_DE", "en_US", "fr_FR"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EffectiveLocaleName(c.lcAll, c.lcMessages, c.lang), c.expected)
            << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)") << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "(unset)")
            << " LANG=" << (c.lang ? c.lang : "(unset)");
}

TEST(LocaleLanguage, UserDefaultReadsTheEnvironment)
{
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the language comes from GetUserDefaultUILanguage, not the environment";
#else
    // The final 1 overwrites inherited values, so the result does not depend on the environment
    // the tests were started in.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(UserDefaultUiLanguage(), 1031) << "LC_MESSAGES should decide when LC_ALL is empty";
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    // With all three unset the locale name is empty, which the name table above maps to 1033.
    EXPECT_EQ(UserDefaultUiLanguage(), 1033) << "no locale set";
#endif
}

}  // namespace
}  // namespace pendrel
