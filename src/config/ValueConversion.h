#pragma once
// Turning the decimal text of a configuration value into an integer and back.

#include <cstdint>
#include <string>
#include <string_view>

namespace pendrel {

// Reads a value text the way the program always has: leading white space is skipped, one
// optional "+" or "-" is taken, then decimal digits up to the first other character; the rest
// is ignored. No digits gives 0; a number beyond the signed 32-bit range gives the nearest limit.
// Pure: no locale, no errno.
[[nodiscard]] std::int32_t ParseConfigInteger(std::string_view text);

// Decimal text as "%d" writes it: a minus sign for negatives, no plus sign, no padding.
[[nodiscard]] std::string FormatConfigInteger(std::int32_t value);

}  // namespace pendrel
