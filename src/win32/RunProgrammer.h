#pragma once
// The program's start on a given kit, shared by both Windows executables: common controls, the
// application object, and the main dialog in its Win32 view.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "device/DongleKit.h"

namespace pendrel::win32 {

// Returns the process's exit status.
int RunProgrammer(HINSTANCE instance, DongleKit& kit);

// A message box before the main dialog exists, with the program's fixed caption.
void ShowStartError(const std::string& text);

// Libraries that are loaded by name come from the system folder only.
void RestrictLibrarySearch();

}  // namespace pendrel::win32
