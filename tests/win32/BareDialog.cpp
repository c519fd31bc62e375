// A bare Win32 dialog, for comparing start-up times under Wine with pendrel-programmer.exe: the
// same kind of window with nothing in it.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE) {
        ::EndDialog(window, 0);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    // DLGTEMPLATE with no controls: popup, caption, visible; 200x100 dialog units; "Bare dialog".
    alignas(4) static const WORD layout[] = {
        LOWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE), HIWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE),
        0, 0, 0, 0, 0, 200, 100, 0, 0, L'B', L'a', L'r', L'e', L' ', L'd', L'i', L'a', L'l', L'o', L'g', 0};
    return static_cast<int>(
        ::DialogBoxIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(layout), nullptr, &Procedure, 0));
}
