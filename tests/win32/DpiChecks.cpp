// The dialog at 100, 150 and 200 %: Wine takes the DPI from LogPixels in its registry when a
// process starts, so each DPI runs in a process of its own. Each leaves screenshots in the output
// folder, German and English with the longest serial a kit gives.

#include <cstdio>
#include <string>

#include "ViewCheckSupport.h"
#include "panels/ControlIds.h"
#include "PngFile.h"
#include "win32/DpiPictures.h"

namespace pendrel::guitest {

namespace {

namespace C = ControlId;
// Reading, writing and deleting LogPixels all go through this one path, so what is restored is the
// value that was changed.
constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";

// Scales a size designed for 96 DPI, rounding to the nearest pixel. The 22 px label font becomes
// 33 at 144 and 44 at 192.
int At(int pixels, int dpi) { return ::MulDiv(pixels, dpi, 96); }

// A missing or unreadable bitmap gives 0 by 0, which fails the size checks.
SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP b{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof b, &b)) return {0, 0};
    return {b.bmWidth, b.bmHeight};
}

// Gives the icon's width, or 0 without an icon. GetIconInfo makes new bitmaps that the caller must
// delete, so both are freed once the size has been read.
int IconSize(HICON icon)
{
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info)) return 0;
    // A monochrome icon has no colour bitmap. Its mask holds two images one above the other, so
    // the height would be doubled, but the width is right.
    const SIZE size = BitmapSize(info.hbmColor ? info.hbmColor : info.hbmMask);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    return size.cx;
}

// A control that has been given no font answers with null, and the zeroed structure then shows a
// height of 0.
LOGFONTW FontOf(HWND control)
{
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    if (handle) ::GetObjectW(handle, sizeof font, &font);
    return font;
}

int TextWidth(HWND control)
{
    const std::wstring text = TextOf(control);
    const HDC dc = ::GetDC(control);
    // A fresh device context has the system's default font, so the control's own must be selected
    // or the measured width would be that of another font. The old one is put back before the
    // context is released.
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return size.cx;
}

// The label font, the icons and the logo at `dpi`.
void CheckPictures(HWND dialog, int dpi, const std::string& when)
{
    // A positive height is that of the whole character cell, a negative one that of the characters
    // alone. This label uses the first kind, the serial label the second.
    const LOGFONTW label = FontOf(::GetDlgItem(dialog, C::DongleLabel));
    Check(label.lfHeight == At(22, dpi) && label.lfWeight == FW_BOLD,
          when + ": the device label's bold font has a cell of " + std::to_string(label.lfHeight) + " px, expected " +
              std::to_string(At(22, dpi)));
    // Two icons have ids; the third has none and is found by its style.
    for (HWND icon : {::GetDlgItem(dialog, C::DongleStatusIcon), ::GetDlgItem(dialog, C::Function2StateIcon),
                      win32::FindUnnamedStatic(dialog, SS_ICON)}) {
        const int size = IconSize(reinterpret_cast<HICON>(::SendMessageW(icon, STM_GETICON, 0, 0)));
        Check(size == At(32, dpi), when + ": an icon of " + std::to_string(size) + " px, expected " + std::to_string(At(32, dpi)));
    }
    const SIZE logo = BitmapSize(reinterpret_cast<HBITMAP>(
        ::SendMessageW(win32::FindUnnamedStatic(dialog, SS_BITMAP), STM_GETIMAGE, IMAGE_BITMAP, 0)));
    // Width and height are scaled separately: 254 by 80 becomes 381 by 120 at 144 DPI and 508 by
    // 160 at 192.
    Check(logo.cx == At(254, dpi) && logo.cy == At(80, dpi),
          when + ": the logo is " + std::to_string(logo.cx) + "x" + std::to_string(logo.cy));
}

// The serial label shows its whole text and stays clear of the Connect button.
void CheckSerialFits(HWND dialog, int dpi, const std::wstring& expected, const std::string& when)
{
    HWND serial = ::GetDlgItem(dialog, C::SerialLabel);
    Check(TextOf(serial) == expected, when + ": the serial label", TextOf(serial));
    RECT box{}, connect{};
    ::GetClientRect(serial, &box);
    // Measured in the font the label has now, after any shrinking. A client area starts at 0, so
    // its right edge is the width available.
    const int width = TextWidth(serial);
    Check(width <= box.right, when + ": the serial text is " + std::to_string(width) + " px wide in a label of " +
                                  std::to_string(box.right) + " px");
    ::GetWindowRect(serial, &box);
    ::GetWindowRect(::GetDlgItem(dialog, C::Connect), &connect);
    // Both rectangles were read again in screen coordinates, since client coordinates of two
    // controls cannot be compared.
    Check(box.left >= connect.right, when + ": the serial label reaches over the Connect button");
    const LOGFONTW font = FontOf(serial);
    // The font may shrink from 8 points down to 7 px. At 96 DPI the upper limit is 8 * 96 / 72,
    // rounded to 11 px, so -7 to -11 passes.
    Check(-font.lfHeight >= 7 && -font.lfHeight <= ::MulDiv(8, dpi, 72), when + ": the serial font shrinks as the rule says");
    std::printf("%s: serial text %d px in %ld px, font height %ld\n", when.c_str(), width, box.right - box.left,
                font.lfHeight);
}

// One session in one language: check the dialog before Connect, connect, then check pictures and
// serial label and save the screenshot.
void Run(int dpi, std::uint16_t language, const std::wstring& serialText, const std::filesystem::path& programFolder,
         const std::filesystem::path& shot)
{
    const std::string when = std::to_string(dpi) + " dpi, " + (language == 1031 ? "German" : "English");
    DialogRun run{{"--bridge", "0x30", "--serial", "WWWWWWWWW"}, language, programFolder, nullptr};
    RunDialog(std::move(run), {
        [&](HWND dialog) {
            const UINT windowDpi = win32::DpiOfWindow(dialog);
            // Shows that the process really started at the DPI wanted, on which all the sizes
            // expected below depend.
            Check(static_cast<int>(windowDpi) == dpi, when + ": the window has " + std::to_string(windowDpi) + " dpi");
            // "No Serialnumber" fits as it is: the serial label's font is the dialog's 8 points at this DPI.
            const LONG serialFont = FontOf(::GetDlgItem(dialog, C::SerialLabel)).lfHeight;
            // Here the height must match exactly: -11 at 96 DPI, -16 at 144 and -21 at 192. After
            // Connect a smaller font is accepted.
            Check(serialFont == -::MulDiv(8, dpi, 72), when + ": the serial font before Connect is " +
                                                           std::to_string(serialFont) + " px");
            ::PostMessageW(::GetDlgItem(dialog, C::Connect), BM_CLICK, 0, 0);
            return true;
        },
        [&](HWND dialog) { return ::IsWindowEnabled(::GetDlgItem(dialog, C::Write)) != FALSE; },
        [&](HWND dialog) {
            CheckPictures(dialog, dpi, when);
            CheckSerialFits(dialog, dpi, serialText, when);
            // Saved before the DPI messages below, so the picture shows the dialog at the DPI it
            // started with.
            Check(SaveWindowPng(dialog, shot), when + ": no screenshot");
            // One run is enough for this. The rectangle sent is the window's present one,
            // unscaled, since only the pictures and the label font are checked afterwards.
            if (dpi == 96 && language == 1031) {
                // The window moves to a monitor at 200 %, and back.
                RECT r{};
                ::GetWindowRect(dialog, &r);
                ::SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&r));
                CheckPictures(dialog, 192, when + ", after WM_DPICHANGED to 192");
                ::SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&r));
                // The first sizes must come back exactly: a 22 px label font, 32 px icons and a
                // logo of 254 by 80.
                CheckPictures(dialog, 96, when + ", back at 96");
            }
            return true;
        },
    });
}

// The progress window of a stalled scan moves to a monitor at 200 %, and back: it takes the size
// Windows suggests, and its font and layout follow the DPI.
void RunProgress(const std::filesystem::path& programFolder)
{
    DialogRun run{{"--fault", "stalls"}, 1033, programFolder, nullptr};
    HWND progress = nullptr;
    RunDialog(std::move(run), {
        [&](HWND dialog) {
            ::PostMessageW(::GetDlgItem(dialog, C::Connect), BM_CLICK, 0, 0);
            return true;
        },
        [&](HWND) {
            progress = ThreadWindow(L"PendrelProgress");
            return progress != nullptr;
        },
        [&](HWND) {
            HWND button = ::FindWindowExW(progress, nullptr, L"Button", nullptr);
            const auto heightOf = [](HWND control) {
                RECT r{};
                ::GetWindowRect(control, &r);
                return static_cast<int>(r.bottom - r.top);
            };
            // Measured before the first message, while the window is still at 96 DPI. Both rounds
            // are compared with this height, so errors cannot add up from one round to the next.
            const int designHeight = heightOf(button);
            // The DPI the window has at the moment, from which the next suggested size is scaled.
            int from = 96;
            for (const int dpi : {192, 96}) {
                const std::string when = "the progress window after WM_DPICHANGED to " + std::to_string(dpi);
                RECT r{};
                ::GetWindowRect(progress, &r);
                // The top left corner stays and the size is scaled. A window 300 px wide is
                // offered 600 px at 192 DPI, then 300 px again at 96.
                const RECT suggested{r.left, r.top, r.left + ::MulDiv(r.right - r.left, dpi, from),
                                     r.top + ::MulDiv(r.bottom - r.top, dpi, from)};
                ::SendMessageW(progress, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
                // Changed only after the suggestion was worked out, which needs the old DPI.
                from = dpi;
                ::GetWindowRect(progress, &r);
                // Compares position as well as size, so a window that moved fails too.
                Check(::EqualRect(&r, &suggested) != FALSE, when + ": not the suggested size");
                const LOGFONTW font = FontOf(button);
                Check(font.lfHeight == -::MulDiv(8, dpi, 72),
                      when + ": the Cancel button's font is " + std::to_string(font.lfHeight) + " px high");
                const int height = heightOf(button), expected = ::MulDiv(designHeight, dpi, 96);
                // Two pixels either way allow for rounding. A button 23 px high at 96 DPI may be
                // 44 to 48 px high at 192.
                Check(height >= expected - 2 && height <= expected + 2,
                      when + ": the Cancel button is " + std::to_string(height) + " px high, expected about " +
                          std::to_string(expected));
                RECT client{}, box{};
                ::GetClientRect(progress, &client);
                ::GetWindowRect(button, &box);
                ::MapWindowPoints(nullptr, progress, reinterpret_cast<POINT*>(&box), 2);
                // The button's rectangle has been mapped from screen to client coordinates, as its
                // two corner points, so that it can be compared with the client area.
                Check(box.right <= client.right && box.bottom <= client.bottom, when + ": Cancel lies outside the window");
            }
            ::PostMessageW(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return true;
        },
        [&](HWND) { return !::IsWindow(progress); },
    });
}

}  // namespace

// Does not set the DPI: the process must already run at it, and Run reports a mismatch. Any failed
// check makes the result 1.
int CheckAtDpi(int dpi, const std::filesystem::path& programFolder, const std::filesystem::path& out)
{
    const std::wstring suffix = L"-" + std::to_wstring(dpi) + L"dpi.png";
    Run(dpi, 1031, L"Seriennummer: WWWWWWWWW", programFolder, out / (L"dialog-german" + suffix));
    Run(dpi, 1033, L"Serialnumber: WWWWWWWWW", programFolder, out / (L"dialog-english" + suffix));
    // RunProgress takes its first measurements as those of 96 DPI, so it makes sense only there.
    if (dpi == 96) RunProgress(programFolder);
    std::fprintf(stderr, "%d dpi: %s, %d failed checks\n", dpi, Failures() ? "FAILED" : "passed", Failures());
    return Failures() ? 1 : 0;
}

namespace {

// LogPixels of the Wine prefix that every test shares, as it was before this test.
class SavedLogPixels {
public:
    SavedLogPixels()
    {
        DWORD size = sizeof value_;
        // If the value does not exist, had_ becomes false and Restore deletes what the test wrote.
        had_ = ::RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &value_,
                              &size) == ERROR_SUCCESS;
    }
    // Covers leaving the function early, for example by an exception. After an explicit Restore it
    // merely does the same again.
    ~SavedLogPixels() { Restore(); }
    // A copy would write the old value once more whenever it was destroyed, perhaps in the middle
    // of a test.
    SavedLogPixels(const SavedLogPixels&) = delete;
    SavedLogPixels& operator=(const SavedLogPixels&) = delete;

    static void Set(DWORD dpi) { ::RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", REG_DWORD, &dpi, sizeof dpi); }
    void Restore() const
    {
        // A value that was absent is removed and not replaced by a default, so the registry ends
        // up as it was found.
        if (had_) {
            Set(value_);
        } else {
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels");
        }
    }

private:
    // Meaningful only while had_ is true.
    DWORD value_ = 0;
    bool had_ = false;
};

}  // namespace

int CheckAllDpis(const std::filesystem::path& programFolder, const std::filesystem::path& out)
{
    std::filesystem::create_directories(out);
    // Must come before the first Set, or it would save the test's own value as the one to restore.
    const SavedLogPixels saved;
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    int failed = 0;
    for (DWORD dpi : {96u, 144u, 192u}) {
        // Written before the process is created, since the child takes its DPI at start.
        SavedLogPixels::Set(dpi);
        // The paths are quoted because they may contain spaces. The string is not const, as
        // CreateProcessW may write into the buffer it is given.
        std::wstring commandLine = L"\"" + std::wstring(self) + L"\" dpi-child " + std::to_wstring(dpi) + L" \"" +
                                   programFolder.wstring() + L"\" \"" + out.wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION child{};
        // A child that did not start counts as a failed DPI. There are no handles to wait for or
        // close, so the loop moves on.
        if (!::CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child)) {
            ++failed;
            continue;
        }
        // At most 50 s each, so that this test always ends within its time-out and gives the
        // prefix its own value back.
        DWORD code = 1;
        // A child stopped here cannot end as a success: its exit code is 99, or the still-active
        // code if it has not quite ended, and neither is 0.
        if (::WaitForSingleObject(child.hProcess, 50000) != WAIT_OBJECT_0) ::TerminateProcess(child.hProcess, 99);
        ::GetExitCodeProcess(child.hProcess, &code);
        ::CloseHandle(child.hThread);
        ::CloseHandle(child.hProcess);
        // Failed checks, a crash and a time-out all count the same. The code starts at 1, so an
        // exit code that cannot be read counts as well.
        if (code != 0) ++failed;
    }
    saved.Restore();
    std::fprintf(stderr, "%s: %d of 3 DPIs failed; screenshots in %ls\n", failed ? "FAILED" : "passed", failed,
                 out.wstring().c_str());
    return failed ? 1 : 0;
}

}  // namespace pendrel::guitest
