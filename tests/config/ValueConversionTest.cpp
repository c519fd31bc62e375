/*
 * Checks the conversion between configuration text and 32-bit integers in both directions. Reading
 * never fails: text without leading digits gives 0, and a number out of range gives the nearest
 * limit, so 2147483648 reads as 2147483647.
 */
#include "config/ValueConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace pendrel {
namespace {

struct ConversionCase {
    std::string text;
    std::int32_t expected;
};

TEST(ValueConversionTest, TextsReadAsTheConversionSays) {
    // The last text has an explicit length of 3 to keep its NUL, and its literal is split because
    // "\02" would be one octal escape.
    const ConversionCase cases[] = {
        {"0", 0},
        {"", 0},
        {" 7", 7},
        {"\t\r\n\v\f 7", 7},
        {"+3", 3},
        {"-1", -1},
        {"12abc", 12},
        {"3.9", 3},
        {"0x1F", 0},
        {"abc", 0},
        {"-", 0},
        {"+", 0},
        {"+-5", 0},
        {"- 5", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999", 2147483647},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-99999999999", INT32_MIN},
        {std::string(5000, '9'), 2147483647},
        {"-" + std::string(5000, '9'), INT32_MIN},
        {std::string(5000, '0') + "42", 42},
        {std::string("4\0" "2", 3), 4},
    };
    for (const ConversionCase& c : cases) {
        // The cut at 40 characters keeps the 5000-digit texts from flooding a failure message.
        EXPECT_EQ(ParseConfigInteger(c.text), c.expected) << "text \"" << c.text.substr(0, 40) << "\"";
    }
}

TEST(ValueConversionTest, FormatWritesPlainDecimalThatReadsBack) {
    // Pairs with `texts` by index, so extend both together. INT32_MIN is here because its
    // magnitude does not fit a positive int32.
    const std::int32_t values[] = {0, 1, -1, 63, 2147483647, INT32_MIN};
    const char* texts[] = {"0", "1", "-1", "63", "2147483647", "-2147483648"};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(FormatConfigInteger(values[i]), texts[i]) << "formatting " << values[i];
        EXPECT_EQ(ParseConfigInteger(FormatConfigInteger(values[i])), values[i]) << "round trip of " << values[i];
    }
}

}  // namespace
}  // namespace pendrel
