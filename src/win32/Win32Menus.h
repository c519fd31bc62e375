#pragma once
// Menus 136 and 158 as Windows menus, from the core's one definition of them.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace pendrel::win32 {

HMENU BuildMenu(int menuId);

}  // namespace pendrel::win32
