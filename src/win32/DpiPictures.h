#pragma once
// What the main dialog shows at its window's DPI beyond what the dialog manager scales by itself:
// the device labels' bold font, the serial label's fitted font, the state icons and the logo. At
// 100 % they are the sizes of the dialog's design (a 22-pixel bold cell, 32-pixel icons, a logo of
// 254x80); at other scales they grow with the DPI, and they follow WM_DPICHANGED.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <map>
#include <string>

namespace pendrel::win32 {

inline constexpr UINT kDesignDpi = 96;

// The DPI of `window`: the per-monitor DPI where Windows has one, else the system's.
UINT DpiOfWindow(HWND window);

class DpiPictures {
public:
    explicit DpiPictures(HINSTANCE instance) : instance_(instance) {}
    ~DpiPictures();
    DpiPictures(const DpiPictures&) = delete;
    DpiPictures& operator=(const DpiPictures&) = delete;

    // Puts everything at `dpi` on the dialog `window`: the label font, the logo, the icons shown.
    void Apply(HWND window, UINT dpi);
    UINT dpi() const { return dpi_; }

    // Shows icon resource `resourceId` on icon control `control`, at the current DPI.
    void SetIcon(HWND control, int resourceId);

    // Keeps the serial label's text whole: its box grows to the left as far as the dialog's rule
    // allows, and its font shrinks from the dialog font only as far as the text needs. Does the work
    // only when the text, the DPI or the dialog font changed since the last time.
    void FitSerialLabel(HWND window);

private:
    HICON IconAt(int resourceId);
    void SetLogo(HWND window);

    HINSTANCE instance_;
    UINT dpi_ = kDesignDpi;
    HFONT labelFont_ = nullptr;
    HFONT serialFont_ = nullptr;
    HBITMAP logo_ = nullptr;
    std::map<int, HICON> icons_;           // by resource, at dpi_
    std::map<HWND, int> shownIcons_;       // what each icon control shows
    std::wstring fittedText_;
    UINT fittedDpi_ = 0;
    HFONT fittedDialogFont_ = nullptr;
};

}  // namespace pendrel::win32
