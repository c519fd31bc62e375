#include "device/SerialText.h"

#include "Utf8.h"

namespace pendrel {
static_assert(sizeof(wchar_t) == 4, "serial numbers are read as UTF-32");

std::string SerialToUtf8(const wchar_t* buffer, std::size_t capacity) {
    std::string out;
    if (buffer == nullptr) return out;
    for (std::size_t i = 0; i < capacity && buffer[i] != L'\0'; ++i) {
        auto c = static_cast<char32_t>(buffer[i]);
        // wchar_t holds one UTF-32 code unit here; a lone surrogate or an out-of-range value
        // cannot be encoded.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace pendrel
