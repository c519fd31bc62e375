#pragma once
// Bounds-checked little-endian reads from the bytes of a Windows image (a file or a loaded
// library): a read past the end fails instead of reading there. Offsets are 64-bit, so that
// offset + size never wraps.

#include <cstdint>
#include <optional>
#include <span>

namespace pendrel::le {

using Bytes = std::span<const std::uint8_t>;

inline bool Fits(Bytes b, std::uint64_t off, std::uint64_t len) { return off <= b.size() && len <= b.size() - off; }

inline std::optional<std::uint16_t> U16(Bytes b, std::uint64_t off)
{
    if (!Fits(b, off, 2)) return std::nullopt;
    return static_cast<std::uint16_t>(b[off] | (b[off + 1] << 8));
}

inline std::optional<std::uint32_t> U32(Bytes b, std::uint64_t off)
{
    if (!Fits(b, off, 4)) return std::nullopt;
    return static_cast<std::uint32_t>(b[off]) | (static_cast<std::uint32_t>(b[off + 1]) << 8) |
           (static_cast<std::uint32_t>(b[off + 2]) << 16) | (static_cast<std::uint32_t>(b[off + 3]) << 24);
}

}  // namespace pendrel::le
