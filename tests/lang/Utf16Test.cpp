// UTF-16 code units of a string table to UTF-8.

#include "app/lang/Utf16.h"

#include <gtest/gtest.h>

#include <vector>

namespace pendrel {
namespace {

TEST(Utf16ToUtf8, ConvertsAndReplacesUnpairedSurrogates)
{
    // The pair 0xD83D 0xDE00 is 0x10000 + (0x3D << 10) + 0x200 = U+1F600. A lone surrogate becomes
    // U+FFFD and uses up one unit, so the following letter survives. The "a" is a separate literal
    // because it would otherwise extend the hex escape.
    const struct { std::vector<std::uint16_t> units; std::string utf8; const char* what; } cases[] = {
        {{}, "", "empty"},
        {{'O', 'K'}, "OK", "ASCII"},
        {{0xDC, 0xDF}, "\xC3\x9C\xC3\x9F", "two-byte (Ü ß)"},
        {{0x20AC}, "\xE2\x82\xAC", "three-byte (€)"},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80", "surrogate pair"},
        {{0xD83D}, "\xEF\xBF\xBD", "high surrogate at the end"},
        {{0xDE00, 'a'}, "\xEF\xBF\xBD" "a", "low surrogate alone"},
        {{0xD83D, 'a'}, "\xEF\xBF\xBD" "a", "high surrogate before a letter"},
        {{0}, std::string(1, '\0'), "NUL unit kept"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(c.units), c.utf8) << c.what;
}

}  // namespace
}  // namespace pendrel
