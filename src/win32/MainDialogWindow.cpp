#include "win32/MainDialogWindow.h"

#include <commctrl.h>

#include "app/DialogTemplate.h"
#include "app/Menus.h"
#include "panels/ControlIds.h"
#include "win32/InMemoryTemplate.h"
#include "win32/Win32Menus.h"
#include "win32/WideText.h"

namespace pendrel::win32 {

namespace {

// Posted after a DPI change, once the dialog manager has laid the dialog out at the new DPI.
constexpr UINT kAfterDpiChange = WM_APP + 1;
// Set when the window shows: the controls get their names once it has been drawn (a timer comes
// after painting). Starting COM takes Wine tens of milliseconds, which the window's first
// appearance need not wait for.
constexpr UINT_PTR kNameControlsTimer = 1;

}  // namespace

MainDialogWindow::MainDialogWindow(HINSTANCE instance) : instance_(instance) {}

MainDialogWindow::~MainDialogWindow() = default;

int MainDialogWindow::Run(CPendrelProgrammerDlg& dialog)
{
    dialog_ = &dialog;
    const std::vector<std::uint32_t> layout = BuildDialogTemplate(MainDialogTemplate(), DialogFrame::Main);
    const INT_PTR result = ::DialogBoxIndirectParamW(instance_, reinterpret_cast<LPCDLGTEMPLATEW>(layout.data()), nullptr,
                                                     &Procedure, reinterpret_cast<LPARAM>(this));
    window_ = nullptr;
    return static_cast<int>(result);
}

INT_PTR CALLBACK MainDialogWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(window, DWLP_USER, lParam);
        reinterpret_cast<MainDialogWindow*>(lParam)->window_ = window;
    }
    auto* self = reinterpret_cast<MainDialogWindow*>(::GetWindowLongPtrW(window, DWLP_USER));
    return self ? self->Handle(message, wParam, lParam) : FALSE;
}

INT_PTR MainDialogWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        OnInit();
        return FALSE;  // the focus is set: Connect
    case WM_COMMAND:
        // Nothing reaches the dialog's handlers while a transfer holds it, also not a message
        // another program sends.
        // Handlers never nest, also not through a message that reaches the dialog while a
        // handler's message box is open.
        if (!transferring_ && !ending_ && !inHandler_) {
            inHandler_ = true;
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            inHandler_ = false;
        }
        return TRUE;
    case WM_HELP:  // F1: the standard Help command, as a menu command reaches the dialog
        return Handle(WM_COMMAND, MAKEWPARAM(CommandId::Help, 0), 0);
    case WM_CLOSE:
        if (transferring_ || inHandler_) {
            RequestClose();  // a transfer gives up; the dialog closes after its handler
        } else if (!ending_) {
            CloseNow();
            AfterHandler();
        }
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        const auto colour = dialog_->OnCtlColor(::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        if (!colour) return FALSE;
        const auto dc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(dc, static_cast<COLORREF>(*colour));
        ::SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<INT_PTR>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETCURSOR:
        if (!busy_) return FALSE;
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        ::SetWindowLongPtrW(window_, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_QUERYDRAGICON: return reinterpret_cast<INT_PTR>(appIcon_);
    case WM_DPICHANGED:
        OnDpiChanged(LOWORD(wParam));
        // Not handled: the dialog manager (Windows 10 1703 on) moves, sizes and lays out the dialog
        // and gives its controls the dialog font at the new DPI.
        ::PostMessageW(window_, kAfterDpiChange, 0, 0);
        return FALSE;
    case kAfterDpiChange: pictures_.FitSerialLabel(window_); return TRUE;
    case WM_SHOWWINDOW:
        if (wParam && !names_) ::SetTimer(window_, kNameControlsTimer, USER_TIMER_MINIMUM, nullptr);
        return FALSE;
    case WM_TIMER:
        if (wParam != kNameControlsTimer) return FALSE;
        ::KillTimer(window_, kNameControlsTimer);
        if (!names_ && !ending_) {
            names_ = std::make_unique<AccessibleNames>(annotator_ ? std::move(annotator_) : MakeAccPropAnnotator());
            names_->Update(window_, *dialog_);
        }
        return TRUE;
    case WM_DESTROY:
        if (names_) names_->Clear();
        if (menu_) ::DestroyMenu(menu_);
        menu_ = nullptr;
        return FALSE;
    default: return FALSE;
    }
}

void MainDialogWindow::OnInit()
{
    dialog_->OnInitDialog();
    SetMenuOfDialog();

    appIcon_ = static_cast<HICON>(::LoadImageW(instance_, MAKEINTRESOURCEW(ResourceId::AppIcon), IMAGE_ICON,
                                               ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON), LR_SHARED));
    HICON small = static_cast<HICON>(::LoadImageW(instance_, MAKEINTRESOURCEW(ResourceId::AppIcon), IMAGE_ICON,
                                                  ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    ::SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(appIcon_));
    ::SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));

    // The bold device labels, the icons and the logo at the window's DPI.
    pictures_.Apply(window_, DpiOfWindow(window_));

    progress_ = std::make_unique<ProgressWindow>(instance_, window_);
    Mirror();
    ::SetFocus(::GetDlgItem(window_, ControlId::Connect));
}

void MainDialogWindow::SetMenuOfDialog()
{
    // Setting a menu takes its height from the client area: give it back, so the controls keep
    // the template's room.
    RECT client{};
    ::GetClientRect(window_, &client);
    menu_ = BuildMenu(dialog_->menuId());
    ::SetMenu(window_, menu_);
    RECT frame = client;
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(window_, GWL_STYLE)), TRUE,
                         static_cast<DWORD>(::GetWindowLongPtrW(window_, GWL_EXSTYLE)));
    ::SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainDialogWindow::OnCommand(int id, int code)
{
    if (id == IDOK) {
        dialog_->UserPressesEnter();  // Enter not taken by a push button
    } else if (id == IDCANCEL) {
        Ending([this] { dialog_->UserPressesEscape(); });
    } else if (code == CBN_SELCHANGE) {
        const auto row = ::SendDlgItemMessageW(window_, id, CB_GETCURSEL, 0, 0);
        dialog_->UserSelectsRow(id, static_cast<int>(row));
    } else if (code == BN_CLICKED && ::GetDlgItem(window_, id)) {
        dialog_->UserClicks(id);  // the system has checked an automatic radio already
    } else if (code == 0 && (id == CommandId::Exit || id == CommandId::ExitGerman)) {
        Ending([this, id] { dialog_->UserChoosesCommand(id); });
    } else if (code == 0 && !::GetDlgItem(window_, id)) {
        dialog_->UserChoosesCommand(id);  // a menu item
    } else {
        return;
    }
    AfterHandler();
}

void MainDialogWindow::AfterHandler()
{
    if (ending_ || dialog_->ended()) return;
    Mirror();
    if (closeRequested_) {
        closeRequested_ = false;
        CloseNow();
    }
}

void MainDialogWindow::Mirror()
{
    if (!window_ || ending_) return;
    const Controls& controls = dialog_->controls();
    for (const ControlTemplate& t : MainDialogTemplate().controls) {
        if (t.id == kNoControlId || !controls.Has(t.id)) continue;
        HWND control = ::GetDlgItem(window_, t.id);
        if (!control) continue;
        const ControlState& state = controls[t.id];
        if ((::IsWindowEnabled(control) != FALSE) != state.enabled) ::EnableWindow(control, state.enabled);
        switch (t.kind) {
        case ControlKind::DropDownList: MirrorList(t.id, control); break;
        case ControlKind::Icon:
            if (shownIcons_[t.id] != state.icon) {
                shownIcons_[t.id] = state.icon;
                pictures_.SetIcon(control, state.icon);
            }
            break;
        case ControlKind::RadioButton: {
            ::SendMessageW(control, BM_SETCHECK, state.checked ? BST_CHECKED : BST_UNCHECKED, 0);
            // The checked radio is its group's tab stop, as the keyboard expects.
            auto style = ::GetWindowLongPtrW(control, GWL_STYLE);
            const auto wanted = state.checked ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
            if (wanted != style) ::SetWindowLongPtrW(control, GWL_STYLE, wanted);
            [[fallthrough]];
        }
        case ControlKind::PushButton:
        case ControlKind::Text:
        case ControlKind::GroupBox: {
            const std::wstring text = Widen(state.text);
            if (WindowText(control) != text) ::SetWindowTextW(control, text.c_str());
            break;
        }
        default: break;
        }
    }
    // The serial label's colour follows the connection, its font its text.
    pictures_.FitSerialLabel(window_);
    ::InvalidateRect(::GetDlgItem(window_, ControlId::SerialLabel), nullptr, TRUE);
    if (names_) names_->Update(window_, *dialog_);
}

void MainDialogWindow::MirrorList(int id, HWND list)
{
    const ControlState& state = dialog_->controls()[id];
    auto& shown = shownRows_[id];
    if (shown != state.rows) {
        ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
        for (const std::string& row : state.rows)
            ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(row).c_str()));
        shown = state.rows;
    }
    if (::SendMessageW(list, CB_GETCURSEL, 0, 0) != state.selected)
        ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(state.selected), 0);
}

void MainDialogWindow::OnDpiChanged(UINT dpi)
{
    if (dpi == 0 || dpi == pictures_.dpi()) return;
    pictures_.Apply(window_, dpi);
}

void MainDialogWindow::EndDialog(int result)
{
    ending_ = true;
    progress_.reset();
    ::EndDialog(window_, result);
}

void MainDialogWindow::Redraw()
{
    Mirror();
    if (window_) ::UpdateWindow(window_);
}

}  // namespace pendrel::win32
