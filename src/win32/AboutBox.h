#pragma once
// CAbout on Windows: template 103 as a real dialog; its link opens the web address.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace pendrel::win32 {

void RunAboutBox(HINSTANCE instance, HWND owner);

}  // namespace pendrel::win32
