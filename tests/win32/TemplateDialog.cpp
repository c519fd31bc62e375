// The programmer's window with nothing of the program behind it: the main dialog's template as
// the program builds it, shown by the system's dialog manager with a procedure that does nothing.
// For the start-up comparison under Wine: what Wine spends on the window the program must show,
// apart from the program's own work (its texts, lists, menu, icons, fonts and the kit).

#include <windows.h>

#include "app/DialogTemplate.h"
#include "win32/InMemoryTemplate.h"

namespace {

INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_CLOSE || (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)) {
        ::EndDialog(window, 0);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    const auto layout = pendrel::win32::BuildDialogTemplate(pendrel::MainDialogTemplate(), pendrel::win32::DialogFrame::Main);
    return static_cast<int>(::DialogBoxIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(layout.data()),
                                                      nullptr, &Procedure, 0));
}
