#pragma once
// The program's texts are UTF-8; Windows takes UTF-16.

#include <string>
#include <string_view>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace pendrel::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
// The text a window shows (a control's caption), as it stands.
std::wstring WindowText(HWND window);

}  // namespace pendrel::win32
