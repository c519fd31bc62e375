/*
 * Converts between UTF-8 and UTF-16 in two passes, the first to measure and the second to write,
 * and reads a window's text.
 */
#include "win32/WideText.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace pendrel::win32 {

std::wstring Widen(std::string_view utf8)
{
    // The conversion call treats a length of zero as an error, so empty text is answered before
    // it.
    if (utf8.empty()) return {};
    // With an explicit length no terminating zero is counted: the two bytes of "é" give a length
    // of 1.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), length);
    return out;
}

std::string Narrow(std::wstring_view utf16)
{
    if (utf16.empty()) return {};
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                             nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), length, nullptr, nullptr);
    return out;
}

std::wstring WindowText(HWND window)
{
    // One more for the zero that GetWindowTextW writes; the resize then cuts it off. "Read" takes
    // a buffer of 5 and ends with 4 characters.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace pendrel::win32
