/*
 * Builds a menu bar from the popups that MenuPopups gives for an id, filling each popup before it
 * is hung in the bar.
 */
#include "win32/Win32Menus.h"

#include "app/Menus.h"
#include "win32/WideText.h"

namespace pendrel::win32 {

HMENU BuildMenu(int menuId)
{
    HMENU bar = ::CreateMenu();
    for (const MenuPopup& popup : MenuPopups(menuId)) {
        HMENU items = ::CreatePopupMenu();
        for (const MenuItem& item : popup.items) {
            // A command id of 0 marks a separator, so no real command can use it.
            if (item.commandId == 0) {
                ::AppendMenuW(items, MF_SEPARATOR, 0, nullptr);
            } else {
                ::AppendMenuW(items, MF_STRING, static_cast<UINT_PTR>(item.commandId), Widen(item.text).c_str());
            }
        }
        ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(items), Widen(popup.title).c_str());
    }
    // Destroying the bar destroys its popups too; until a window takes the bar, that is up to the
    // caller.
    return bar;
}

}  // namespace pendrel::win32
