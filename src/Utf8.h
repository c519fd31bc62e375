#pragma once
// Appending one Unicode code point as UTF-8: shared by every place that turns the wide texts of
// devices and libraries into the program's UTF-8.

#include <string>

namespace pendrel {

// `cp` must be a scalar value (not a surrogate, at most U+10FFFF); callers map others to U+FFFD.
// Writes it at `to`, which has room for four bytes, and returns the end of what it wrote.
inline char* PutUtf8(char* to, char32_t cp)
{
    if (cp < 0x80) {
        *to++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *to++ = static_cast<char>(0xC0 | (cp >> 6));
        *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *to++ = static_cast<char>(0xE0 | (cp >> 12));
        *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *to++ = static_cast<char>(0xF0 | (cp >> 18));
        *to++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return to;
}

inline void AppendUtf8(std::string& out, char32_t cp)
{
    char bytes[4];
    out.append(bytes, PutUtf8(bytes, cp));
}

}  // namespace pendrel
