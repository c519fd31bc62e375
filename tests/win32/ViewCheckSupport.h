#pragma once
// The main dialog of the Win32 view run inside the test's process on the simulated kit, driven by
// steps from a timer of this thread while the dialog's own message loop runs.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win32/AccessibleNames.h"

namespace pendrel::guitest {

// Counts a failed check and says what went wrong.
void Check(bool ok, const std::string& what, const std::wstring& seen = {});
int Failures();

struct DialogRun {
    std::vector<std::string> simOptions;  // the demo's options for the simulated world
    std::uint16_t language = 1033;         // the user's interface language
    std::filesystem::path programFolder;   // where german.dll and english.dll lie
    std::unique_ptr<win32::NameAnnotator> annotator;  // none: the view's own
};

// A step gets the dialog window and returns true once it is done; it is called again every
// 50 ms until then. The dialog is closed after the last step, or when a step takes over 30 s.
using Step = std::function<bool(HWND dialog)>;
void RunDialog(DialogRun run, std::vector<Step> steps);

// The window of `className` that this thread shows, if any.
HWND ThreadWindow(const wchar_t* className, const wchar_t* title = nullptr);
std::wstring TextOf(HWND window);

int CheckAccessibility(const std::filesystem::path& programFolder);
int CheckAllDpis(const std::filesystem::path& programFolder, const std::filesystem::path& out);
int CheckAtDpi(int dpi, const std::filesystem::path& programFolder, const std::filesystem::path& out);

}  // namespace pendrel::guitest
