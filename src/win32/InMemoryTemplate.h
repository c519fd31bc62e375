#pragma once
// A dialog template of the core (app/DialogTemplate) as the in-memory DLGTEMPLATEEX that
// DialogBoxIndirectParamW takes, so the Windows dialog and the Qt view share one layout.

#include <cstdint>
#include <vector>

#include "app/DialogTemplate.h"

namespace pendrel::win32 {

enum class DialogFrame {
    Main,   // title bar, system menu, minimise box; shown in the task bar
    About,  // title bar only, no close box
};

// The template, DWORD-aligned as the system wants it.
std::vector<std::uint32_t> BuildDialogTemplate(const DialogTemplate& dialog, DialogFrame frame);

}  // namespace pendrel::win32
