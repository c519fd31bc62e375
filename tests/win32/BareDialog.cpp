// A bare Win32 dialog, for comparing start-up times under Wine with pendrel-programmer.exe: the
// same kind of window (the same font) with one button in it and nothing else. With the argument
// "lists" it also holds eight drop-down lists, as many as the programmer's dialog: under Wine each
// drop-down list's hidden popup is a window of the X server of its own, made with the list.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cwchar>
#include <vector>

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
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr WORD kButtonClass = 0x0080, kComboBoxClass = 0x0085;

class Template {
public:
    void Dword(DWORD value) { words_.insert(words_.end(), {LOWORD(value), HIWORD(value)}); }
    void Words(std::initializer_list<WORD> values) { words_.insert(words_.end(), values); }
    void Text(const wchar_t* text) { words_.insert(words_.end(), text, text + std::wcslen(text) + 1); }
    void AlignToDword()
    {
        if (words_.size() % 2) words_.push_back(0);
    }
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom, const wchar_t* text)
    {
        AlignToDword();
        Dword(style);
        Dword(0);  // extended style
        Words({static_cast<WORD>(x), static_cast<WORD>(y), static_cast<WORD>(cx), static_cast<WORD>(cy), id, 0xFFFF, classAtom});
        Text(text);
        Words({0});  // no creation data
    }
    const WORD* data() const { return words_.data(); }

private:
    std::vector<WORD> words_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    const bool lists = std::wcsstr(commandLine, L"lists") != nullptr;
    // DLGTEMPLATE "Bare dialog", 200x100 dialog units, Segoe UI 8: an OK button (and the lists).
    Template layout;
    layout.Dword(kDialogStyle);
    layout.Dword(0);
    layout.Words({static_cast<WORD>(lists ? 9 : 1), 0, 0, 200, 100, 0, 0});  // items; x, y, cx, cy; no menu, the standard class
    layout.Text(L"Bare dialog");
    layout.Words({8});
    layout.Text(L"Segoe UI");
    layout.Item(kButtonStyle, 75, 80, 50, 14, IDOK, kButtonClass, L"OK");
    for (WORD i = 0; lists && i < 8; ++i)
        layout.Item(kListStyle, static_cast<short>(10 + (i % 2) * 95), static_cast<short>(5 + (i / 2) * 18), 85, 80,
                    static_cast<WORD>(100 + i), kComboBoxClass, L"");
    return static_cast<int>(::DialogBoxIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(layout.data()),
                                                      nullptr, &Procedure, 0));
}
