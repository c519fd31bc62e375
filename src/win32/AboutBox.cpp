/*
 * Builds the About dialog's template in memory and runs it modally: RunAboutBox returns once
 * AboutProcedure has called EndDialog, and in between the procedure handles the buttons and the
 * link.
 */
#include "win32/AboutBox.h"

#include <commctrl.h>
#include <shellapi.h>

#include <string>

#include "app/AboutText.h"
#include "app/DialogTemplate.h"
#include "panels/ControlIds.h"
#include "win32/InMemoryTemplate.h"
#include "win32/WideText.h"

namespace pendrel::win32 {

namespace {

INT_PTR CALLBACK AboutProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        // IDCANCEL also arrives when the user presses Escape, so the box closes without a button
        // of that id.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == ControlId::AboutOk)
            ::EndDialog(window, LOWORD(wParam));
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == static_cast<UINT_PTR>(ControlId::AboutLink) &&
            (header->code == NM_CLICK || header->code == NM_RETURN)) {
            // Our own fixed address, never a text from outside.
            const std::wstring address = Widen(std::string(kAboutWebLinkScheme) + std::string(kAboutWebAddress));
            ::ShellExecuteW(window, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

}  // namespace

void RunAboutBox(HINSTANCE instance, HWND owner)
{
    // The 32-bit elements give the template the DWORD alignment that Windows requires, and the
    // vector lives until the modal call returns.
    const std::vector<std::uint32_t> layout = BuildDialogTemplate(AboutDialogTemplate(), DialogFrame::About);
    ::DialogBoxIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(layout.data()), owner, &AboutProcedure, 0);
}

}  // namespace pendrel::win32
