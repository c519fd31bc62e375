#include "win32/ProgressWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "win32/DpiPictures.h"

namespace pendrel::win32 {

namespace {

constexpr auto kShowAfter = std::chrono::milliseconds(500);
constexpr wchar_t kClassName[] = L"PendrelProgress";

// The window's client area and its children, in dialog units.
constexpr RECT kClient{0, 0, 220, 62};
constexpr RECT kText{7, 7, 213, 17}, kBar{7, 21, 213, 31}, kCancel{163, 38, 213, 52};

// Dialog units in pixels of `font`, as the dialog manager reckons them: a quarter of the average
// width of the Latin letters across, an eighth of the font's height down.
class DialogUnits {
public:
    DialogUnits(HWND window, HFONT font)
    {
        const HDC dc = ::GetDC(window);
        const HGDIOBJ old = ::SelectObject(dc, font);
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        SIZE letters{};
        ::GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
        ::SelectObject(dc, old);
        ::ReleaseDC(window, dc);
        x_ = (letters.cx / 26 + 1) / 2;
        y_ = metrics.tmHeight;
    }
    RECT operator()(const RECT& r) const
    {
        return {::MulDiv(r.left, x_, 4), ::MulDiv(r.top, y_, 8), ::MulDiv(r.right, x_, 4), ::MulDiv(r.bottom, y_, 8)};
    }

private:
    int x_ = 0, y_ = 0;
};

void Place(HWND control, const RECT& r)
{
    ::SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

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
    case WM_DPICHANGED:
        // Moved to a monitor of another scale: the size Windows suggests, and the font and the
        // layout at the new DPI. The owner's font is no help: it is the owner's to replace.
        if (self) self->FollowDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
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
    // The owner's font, at the window's DPI, in a copy of our own.
    dpi_ = DpiOfWindow(owner_);
    const auto ownerFont = reinterpret_cast<HFONT>(::SendMessageW(owner_, WM_GETFONT, 0, 0));
    if (!ownerFont || !::GetObjectW(ownerFont, sizeof designFont_, &designFont_))
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof designFont_, &designFont_);
    // Its size in points, as a dialog template gives it: the dialog manager makes it at each DPI.
    fontPoints_ = std::max(1, ::MulDiv(std::abs(designFont_.lfHeight), 72, static_cast<int>(dpi_)));
    font_ = FontAtDpi();

    // Sizes in dialog units of that font, so the window scales with it.
    RECT frame = DialogUnits(owner_, font_)(kClient);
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
    text_ = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, window_,
                              nullptr, instance_, nullptr);
    bar_ = ::CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window_, nullptr, instance_,
                             nullptr);
    button_ = ::CreateWindowExW(0, L"BUTTON", cancel_.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0,
                                0, 0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDCANCEL)), instance_,
                                nullptr);
    LayOut();
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::SetFocus(button_);
}

HFONT ProgressWindow::FontAtDpi() const
{
    LOGFONTW font = designFont_;
    font.lfHeight = -::MulDiv(fontPoints_, static_cast<int>(dpi_), 72);
    return ::CreateFontIndirectW(&font);
}

void ProgressWindow::LayOut()
{
    const DialogUnits units(window_, font_);
    Place(text_, units(kText));
    Place(bar_, units(kBar));
    Place(button_, units(kCancel));
    for (HWND child : {text_, bar_, button_}) ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
}

void ProgressWindow::FollowDpi(UINT dpi, const RECT& suggested)
{
    if (dpi == 0) return;
    dpi_ = dpi;
    ::SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    const HFONT old = std::exchange(font_, FontAtDpi());
    LayOut();
    ::DeleteObject(old);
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
    window_ = text_ = bar_ = button_ = nullptr;
    if (font_) ::DeleteObject(font_);
    font_ = nullptr;
    started_.reset();
    cancelled_ = false;
}

bool ProgressWindow::TakeDialogMessage(MSG& message)
{
    return window_ && ::IsDialogMessageW(window_, &message);
}

}  // namespace pendrel::win32
