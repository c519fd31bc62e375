#include "device/SerialText.h"

namespace pendrel {
namespace {

static_assert(sizeof(wchar_t) == 4, "serial numbers are read as UTF-32");

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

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
