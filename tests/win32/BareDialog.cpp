// A bare Win32 dialog, for comparing start-up times under Wine with pendrel-programmer.exe: the
// same kind of window (the same font) with one button in it and nothing else.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_CLOSE || (message == WM_COMMAND && LOWORD(wParam) == IDOK)) {
        ::EndDialog(window, 0);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT | DS_MODALFRAME;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    // DLGTEMPLATE "Bare dialog", 200x100 dialog units, Segoe UI 8, with one DLGITEMTEMPLATE: an OK button.
    alignas(4) static const WORD layout[] = {
        LOWORD(kDialogStyle), HIWORD(kDialogStyle), 0, 0,  // style, extended style
        1, 0, 0, 200, 100,                                 // one item; x, y, cx, cy
        0, 0,                                              // no menu, the standard class
        L'B', L'a', L'r', L'e', L' ', L'd', L'i', L'a', L'l', L'o', L'g', 0,
        8, L'S', L'e', L'g', L'o', L'e', L' ', L'U', L'I', 0,
        // The item starts on a DWORD boundary: 9 + 2 + 12 + 10 = 33 words so far, one to pad.
        0,
        LOWORD(kButtonStyle), HIWORD(kButtonStyle), 0, 0,  // style, extended style
        75, 40, 50, 14, IDOK,                              // x, y, cx, cy, id
        0xFFFF, 0x0080,                                    // the button class
        L'O', L'K', 0,                                     // its text
        0};                                                // no creation data
    return static_cast<int>(
        ::DialogBoxIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(layout), nullptr, &Procedure, 0));
}
