#include "win32/ProgressWindow.h"

#include <commctrl.h>

namespace pendrel::win32 {

namespace {

constexpr auto kShowAfter = std::chrono::milliseconds(500);
constexpr wchar_t kClassName[] = L"PendrelProgress";

}  // namespace

LRESULT CALLBACK ProgressWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<ProgressWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL && self) self->cancelled_ = true;
        return 0;
    case WM_CLOSE:
        if (self) self->cancelled_ = true;  // the close box cancels too
        return 0;
    case WM_CTLCOLORSTATIC: return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    default: return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

void ProgressWindow::Create()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (!::GetClassInfoExW(instance_, kClassName, &windowClass)) {
        windowClass = WNDCLASSEXW{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &Procedure;
        windowClass.hInstance = instance_;
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = kClassName;
        ::RegisterClassExW(&windowClass);
    }
    // Sizes in dialog units of the owner's font, so the window scales with it.
    RECT box{0, 0, 220, 62};
    ::MapDialogRect(owner_, &box);
    RECT frame = box;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    ::AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    RECT owner{};
    ::GetWindowRect(owner_, &owner);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    window_ = ::CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, caption_.c_str(), style,
                                owner.left + (owner.right - owner.left - width) / 2,
                                owner.top + (owner.bottom - owner.top - height) / 2, width, height, owner_, nullptr,
                                instance_, nullptr);
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const auto font = static_cast<WPARAM>(::SendMessageW(owner_, WM_GETFONT, 0, 0));
    const auto unit = [&](int x, int y, int w, int h) {
        RECT r{x, y, x + w, y + h};
        ::MapDialogRect(owner_, &r);
        return r;
    };
    const RECT t = unit(7, 7, 206, 10), b = unit(7, 21, 206, 10), c = unit(163, 38, 50, 14);
    text_ = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, t.left, t.top,
                              t.right - t.left, t.bottom - t.top, window_, nullptr, instance_, nullptr);
    bar_ = ::CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, b.left, b.top, b.right - b.left,
                             b.bottom - b.top, window_, nullptr, instance_, nullptr);
    HWND cancel = ::CreateWindowExW(0, L"BUTTON", cancel_.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                    c.left, c.top, c.right - c.left, c.bottom - c.top, window_,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDCANCEL)), instance_, nullptr);
    for (HWND child : {text_, bar_, cancel}) ::SendMessageW(child, WM_SETFONT, font, FALSE);
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::SetFocus(cancel);
}

void CALLBACK ProgressWindow::ShowWhenDue(HWND owner, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(owner, timer);
    // The timer's id is the window it belongs to; End() kills it before that window goes.
    auto* self = reinterpret_cast<ProgressWindow*>(timer);
    if (self->started_ && !self->window_) {
        self->Create();
        self->Show();
    }
}

void ProgressWindow::Show()
{
    ::SetWindowTextW(text_, text_shown_.c_str());
    ::SendMessageW(bar_, PBM_SETRANGE32, 0, total_);
    ::SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(done_), 0);
}

bool ProgressWindow::Report(int done, int total, const std::wstring& text)
{
    const auto now = std::chrono::steady_clock::now();
    if (!started_) {
        started_ = now;
        cancelled_ = false;
        // A step that hangs reports no more: the timer shows the window all the same.
        ::SetTimer(owner_, TimerId(), static_cast<UINT>(kShowAfter.count()), &ShowWhenDue);
    }
    text_shown_ = text;
    done_ = done;
    total_ = total;
    if (!window_ && now - *started_ >= kShowAfter) Create();
    if (window_) Show();
    return !cancelled_;
}

void ProgressWindow::End()
{
    if (started_) ::KillTimer(owner_, TimerId());
    if (window_) ::DestroyWindow(window_);
    window_ = text_ = bar_ = nullptr;
    started_.reset();
    cancelled_ = false;
}

bool ProgressWindow::TakeDialogMessage(MSG& message)
{
    return window_ && ::IsDialogMessageW(window_, &message);
}

}  // namespace pendrel::win32
