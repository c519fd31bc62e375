#pragma once
// The program's start on a given kit: the application object, the main dialog in its Qt view, and
// the end of the program when the dialog ends. Both executables share it.

#include "device/DongleKit.h"

namespace pendrel::qt {

// Needs a QApplication. Returns the process's exit status.
int RunProgrammer(DongleKit& kit);

// Application-wide settings both executables make right after creating the QApplication.
void SetUpApplication();

}  // namespace pendrel::qt
