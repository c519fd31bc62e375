#pragma once
// The dongle's serial number as UTF-8 for the serial label.

#include <cstddef>
#include <string>

namespace pendrel {

// Converts the wide text in `buffer` up to its terminating zero, reading at most `capacity`
// characters even when the kit left no terminator. Characters that are no Unicode scalar value
// become U+FFFD.
[[nodiscard]] std::string SerialToUtf8(const wchar_t* buffer, std::size_t capacity);

}  // namespace pendrel
