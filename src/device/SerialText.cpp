#include "device/SerialText.h"

#include "Utf8.h"

namespace pendrel {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string SerialToUtf8(const wchar_t* buffer, std::size_t capacity) {
    static_assert(sizeof(wchar_t) == 2 || sizeof(wchar_t) == 4, "wide characters are UTF-16 or UTF-32");
    std::string out;
    if (buffer == nullptr) return out;
    std::size_t length = 0;
    while (length < capacity && buffer[length] != L'\0') ++length;

    for (std::size_t i = 0; i < length; ++i) {
        auto c = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(buffer[i]));
        if constexpr (sizeof(wchar_t) == 2) {
            // Windows: UTF-16. A pair is joined only when both halves lie inside the text, so a
            // pair cut by the buffer's end gives U+FFFD and nothing past the buffer is read.
            if (IsHighSurrogate(c) && i + 1 < length &&
                IsLowSurrogate(static_cast<char32_t>(static_cast<std::uint16_t>(buffer[i + 1])))) {
                const auto low = static_cast<char32_t>(static_cast<std::uint16_t>(buffer[++i]));
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        // A lone surrogate or an out-of-range value cannot be encoded.
        if (c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) c = kReplacement;
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace pendrel
