#pragma once
// The progress window of a long transfer (the bus scan): a text, a bar and Cancel, owned by the
// main dialog. It stays hidden for the first half second, so quick transfers never flash it, and
// shows after it by a timer too, so a step that never reports again still gets its Cancel. It
// keeps its own copy of the dialog's font and follows a change of DPI (another monitor).

#include <chrono>
#include <optional>
#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace pendrel::win32 {

class ProgressWindow {
public:
    ProgressWindow(HINSTANCE instance, HWND owner) : instance_(instance), owner_(owner) {}
    ~ProgressWindow() { End(); }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // The window's title and its button's caption, in the dialog's language; they take effect
    // when the window opens.
    void SetTexts(std::wstring caption, std::wstring cancel)
    {
        caption_ = std::move(caption);
        cancel_ = std::move(cancel);
    }
    // Shows `done` of `total` with `text`; returns false once the user has asked to cancel.
    bool Report(int done, int total, const std::wstring& text);
    void End();

    bool cancelled() const { return cancelled_; }
    // Keyboard input of the window (Tab, Enter, Escape on Cancel); true when it took `message`.
    bool TakeDialogMessage(MSG& message);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void CALLBACK ShowWhenDue(HWND owner, UINT message, UINT_PTR timer, DWORD time);
    void Create();
    HFONT FontAtDpi() const;
    void LayOut();
    void FollowDpi(UINT dpi, const RECT& suggested);
    void Show();
    UINT_PTR TimerId() const { return reinterpret_cast<UINT_PTR>(this); }

    HINSTANCE instance_;
    HWND owner_;
    HWND window_ = nullptr;
    HWND text_ = nullptr;
    HWND bar_ = nullptr;
    HWND button_ = nullptr;
    HFONT font_ = nullptr;       // the children's font at dpi_, ours
    LOGFONTW designFont_{};      // the owner's font
    int fontPoints_ = 8;         // its size
    UINT dpi_ = 96;
    std::wstring caption_ = L"Pendrel Programmer";
    std::wstring cancel_ = L"Cancel";
    std::wstring text_shown_;
    int done_ = 0, total_ = 0;
    std::optional<std::chrono::steady_clock::time_point> started_;
    bool cancelled_ = false;
};

}  // namespace pendrel::win32
