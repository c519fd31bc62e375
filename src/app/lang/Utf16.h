#pragma once
// UTF-16 (little-endian code units, as the string tables of Windows libraries hold them) to UTF-8.

#include <cstdint>
#include <span>
#include <string>

namespace pendrel {

// Converts `units`; an unpaired surrogate becomes U+FFFD, so any input gives valid UTF-8.
std::string Utf16ToUtf8(std::span<const std::uint16_t> units);

}  // namespace pendrel
