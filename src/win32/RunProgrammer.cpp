#include "win32/RunProgrammer.h"

#include <commctrl.h>

#include "app/PendrelProgrammerApp.h"
#include "app/lang/LanguageLibrary.h"
#include "device/TransferWorker.h"
#include "win32/MainDialogWindow.h"
#include "win32/WideText.h"

namespace pendrel::win32 {

namespace {

class Win32ModalRunner final : public ModalRunner {
public:
    explicit Win32ModalRunner(HINSTANCE instance) : window_(instance) {}
    DialogHost& Host() override { return window_; }
    int RunModal(CPendrelProgrammerDlg& dialog) override { return window_.Run(dialog); }
    [[nodiscard]] bool FinishTransfers(std::chrono::milliseconds limit) { return window_.FinishTransfers(limit); }

private:
    MainDialogWindow window_;
};

}  // namespace

void RestrictLibrarySearch()
{
    // The system folder only: neither the current folder, PATH nor the program's own folder, where
    // a planted copy of a system library (hid.dll) may lie. The program's own libraries (the kit
    // library, the language libraries) are loaded by their full paths.
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    ::SetDllDirectoryW(L"");
}

void ShowStartError(const std::string& text)
{
    ::MessageBoxW(nullptr, Widen(text).c_str(), Widen(kMessageBoxCaption).c_str(), MB_ICONERROR | MB_OK);
}

int RunProgrammer(HINSTANCE instance, DongleKit& kit)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_LINK_CLASS};
    ::InitCommonControlsEx(&controls);
    Win32ModalRunner runner(instance);
    {
        CPendrelProgrammerApp app(runner, kit, {&UserDefaultUiLanguage, GetModuleDirectory()});
        app.InitInstance();
    }
    // The window is gone. A dongle call that never returns must not keep the program alive
    // holding the dongle: end at once, without waiting for it (nothing is left to save).
    if (!runner.FinishTransfers(kTransferFinishLimit)) ::TerminateProcess(::GetCurrentProcess(), 0);
    return 0;
}

}  // namespace pendrel::win32
