#include "win32/DpiPictures.h"

#include <vector>

#include "app/DialogTemplate.h"
#include "app/TextFit.h"
#include "panels/ControlIds.h"
#include "win32/AccessibleNames.h"
#include "win32/WideText.h"

namespace pendrel::win32 {

namespace {

// The design's sizes at 100 %.
constexpr int kIconSize = 32;
constexpr int kLogoWidth = 254, kLogoHeight = 80;

int Scaled(int pixels, UINT dpi) { return ::MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(kDesignDpi)); }

// Width of `text` in `font`, measured on the screen.
struct Measure {
    Measure() : dc(::GetDC(nullptr)) {}
    ~Measure() { ::ReleaseDC(nullptr, dc); }
    int Width(HFONT font, const std::wstring& text) const
    {
        const HGDIOBJ old = ::SelectObject(dc, font);
        SIZE size{};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        ::SelectObject(dc, old);
        return size.cx;
    }
    HDC dc;
};

HFONT WithEmHeight(const LOGFONTW& base, int emHeight)
{
    LOGFONTW font = base;
    font.lfHeight = -emHeight;
    font.lfWidth = 0;
    return ::CreateFontIndirectW(&font);
}

// The dialog manager gives every control the dialog font again when the DPI changes (Windows 10
// 1703 on); the labels with a font of their own keep it, and this program sets it at the new DPI.
void KeepOwnFonts(HWND window)
{
    using Function = BOOL(WINAPI*)(HWND, DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS, DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS);
    static const auto keep = reinterpret_cast<Function>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SetDialogControlDpiChangeBehavior")));
    if (!keep) return;
    for (int id : {ControlId::DongleLabel, ControlId::BridgeLabel, ControlId::SerialLabel})
        if (HWND label = ::GetDlgItem(window, id)) keep(label, DCDC_DISABLE_FONT_UPDATE, DCDC_DISABLE_FONT_UPDATE);
}

}  // namespace

UINT DpiOfWindow(HWND window)
{
    // GetDpiForWindow exists from Windows 10 1607 on; before, every window has the system's DPI.
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow) {
        if (const UINT dpi = getDpiForWindow(window)) return dpi;
    }
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

DpiPictures::~DpiPictures()
{
    // The controls go before their dialog's owner of these: nothing shows them any more.
    if (labelFont_) ::DeleteObject(labelFont_);
    if (serialFont_) ::DeleteObject(serialFont_);
    if (logo_) ::DeleteObject(logo_);
    for (const auto& [resource, icon] : icons_) ::DestroyIcon(icon);
}

HICON DpiPictures::IconAt(int resourceId)
{
    auto& icon = icons_[resourceId];
    if (!icon) {
        // Not shared: a shared icon keeps the first size it was loaded at. The icon files hold
        // every size from 16 to 64 pixels, so each scale gets a drawn picture, not a stretched one.
        const int size = Scaled(kIconSize, dpi_);
        icon = static_cast<HICON>(::LoadImageW(instance_, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, size, size, 0));
    }
    return icon;
}

void DpiPictures::SetIcon(HWND control, int resourceId)
{
    if (!control) return;
    shownIcons_[control] = resourceId;
    ::SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(IconAt(resourceId)), 0);
}

void DpiPictures::Apply(HWND window, UINT dpi)
{
    if (!labelFont_) KeepOwnFonts(window);
    dpi_ = dpi;

    // The device labels: bold, in a 22-pixel cell at 100 %.
    const HFONT oldLabelFont = labelFont_;
    labelFont_ = ::CreateFontW(Scaled(kDeviceLabelCellHeight, dpi), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS,
                               Widen(kDeviceLabelFace).c_str());
    for (int id : {ControlId::DongleLabel, ControlId::BridgeLabel})
        ::SendDlgItemMessageW(window, id, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_), TRUE);
    if (oldLabelFont) ::DeleteObject(oldLabelFont);

    // Every icon shown again at the new size; the fixed icon of the Function 1 box as well.
    std::map<int, HICON> oldIcons;
    oldIcons.swap(icons_);
    if (HWND fixed = FindUnnamedStatic(window, SS_ICON); fixed && !shownIcons_.count(fixed))
        shownIcons_[fixed] = ResourceId::GreenPowerIcon;
    for (const auto& [control, resource] : shownIcons_) SetIcon(control, resource);
    for (const auto& [resource, icon] : oldIcons) ::DestroyIcon(icon);

    SetLogo(window);
    fittedDpi_ = 0;  // the serial label fits again
    FitSerialLabel(window);
}

void DpiPictures::SetLogo(HWND window)
{
    HWND picture = FindUnnamedStatic(window, SS_BITMAP);
    if (!picture) return;
    const int width = Scaled(kLogoWidth, dpi_), height = Scaled(kLogoHeight, dpi_);
    HBITMAP logo = nullptr;
    if (dpi_ == kDesignDpi) {
        logo = static_cast<HBITMAP>(::LoadImageW(instance_, MAKEINTRESOURCEW(ResourceId::LogoBitmap), IMAGE_BITMAP, 0, 0, 0));
    } else {
        // Drawn from the logo at twice the size: sharp at 200 %, smooth in between.
        const auto large = static_cast<HBITMAP>(
            ::LoadImageW(instance_, MAKEINTRESOURCEW(ResourceId::LogoBitmapLarge), IMAGE_BITMAP, 0, 0, 0));
        if (!large) return;
        BITMAP source{};
        ::GetObjectW(large, sizeof source, &source);
        const HDC screen = ::GetDC(nullptr);
        const HDC from = ::CreateCompatibleDC(screen), to = ::CreateCompatibleDC(screen);
        logo = ::CreateCompatibleBitmap(screen, width, height);
        const HGDIOBJ oldFrom = ::SelectObject(from, large), oldTo = ::SelectObject(to, logo);
        ::SetStretchBltMode(to, HALFTONE);
        ::SetBrushOrgEx(to, 0, 0, nullptr);
        ::StretchBlt(to, 0, 0, width, height, from, 0, 0, source.bmWidth, source.bmHeight, SRCCOPY);
        ::SelectObject(from, oldFrom);
        ::SelectObject(to, oldTo);
        ::DeleteDC(from);
        ::DeleteDC(to);
        ::ReleaseDC(nullptr, screen);
        ::DeleteObject(large);
    }
    if (!logo) return;
    const auto previous = reinterpret_cast<HBITMAP>(
        ::SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo)));
    // The control hands back the picture it showed: ours, or the one it loaded from the template.
    if (previous && previous != logo) ::DeleteObject(previous);
    logo_ = logo;
}

void DpiPictures::FitSerialLabel(HWND window)
{
    HWND label = ::GetDlgItem(window, ControlId::SerialLabel);
    const ControlTemplate* serial = MainDialogControl(ControlId::SerialLabel);
    if (!label || !serial) return;
    const auto dialogFont = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    const std::wstring text = WindowText(label);
    if (text == fittedText_ && dpi_ == fittedDpi_ && dialogFont == fittedDialogFont_) return;
    fittedText_ = text;
    fittedDpi_ = dpi_;
    fittedDialogFont_ = dialogFont;

    const DialogUnitBox box = TextBoxOf(*serial);
    RECT r{box.x, box.y, box.x + box.width, box.y + box.height};
    ::MapDialogRect(window, &r);
    ::SetWindowPos(label, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);

    // The dialog font's face, at the template's point size for this DPI: the size follows the
    // window's DPI even where the dialog font does not.
    LOGFONTW base{};
    if (!dialogFont || !::GetObjectW(dialogFont, sizeof base, &base)) return;
    const int emHeight = ::MulDiv(MainDialogTemplate().pointSize, static_cast<int>(dpi_), 72);
    const Measure measure;
    const int fitted = FittedPixelSize(emHeight, r.right - r.left, [&](int size) {
        const HFONT candidate = WithEmHeight(base, size);
        const int width = measure.Width(candidate, text);
        ::DeleteObject(candidate);
        return width;
    });
    const HFONT old = serialFont_;
    serialFont_ = WithEmHeight(base, fitted);
    ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(serialFont_), TRUE);
    if (old) ::DeleteObject(old);
}

}  // namespace pendrel::win32
