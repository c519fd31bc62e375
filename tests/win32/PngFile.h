#pragma once
// Screenshots for the tests' output folder: a window's pixels as a PNG file that any viewer opens.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>

namespace pendrel::guitest {

// Writes what `window` shows, frame included, to `file`; false when it could not.
bool SaveWindowPng(HWND window, const std::filesystem::path& file);

}  // namespace pendrel::guitest
