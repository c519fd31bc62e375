#pragma once
// The Win32 view of the main dialog: a real Windows dialog built from template 102, the dialog's
// state mirrored into its controls after every handler (and before anything modal opens), and
// each notification turned into the call the dialog's message map expects. It is also the
// dialog's host for everything modal: message boxes, file dialogs, the About box, the busy cursor,
// progress, and the transfers, which run on a worker thread while this window's messages go on.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "app/DialogHost.h"
#include "app/PendrelProgrammerDlg.h"
#include "win32/AccessibleNames.h"
#include "win32/ComApartment.h"
#include "win32/DpiPictures.h"
#include "win32/ProgressWindow.h"
#include "win32/TransferThread.h"

namespace pendrel::win32 {

class MainDialogWindow final : public DialogHost {
public:
    explicit MainDialogWindow(HINSTANCE instance);
    ~MainDialogWindow() override;
    MainDialogWindow(const MainDialogWindow&) = delete;
    MainDialogWindow& operator=(const MainDialogWindow&) = delete;

    // Runs `dialog` modally (its OnInitDialog included); returns its result.
    int Run(CPendrelProgrammerDlg& dialog);
    // How the controls get the names that their texts do not give (before Run; by default Active
    // Accessibility's annotation).
    void UseNameAnnotator(std::unique_ptr<NameAnnotator> annotator) { annotator_ = std::move(annotator); }

    // Once the window is gone: waits at most `limit` for dongle calls still running; false when
    // one of them hangs.
    [[nodiscard]] bool FinishTransfers(std::chrono::milliseconds limit) { return transfers_.Finish(limit); }

    // DialogHost
    void MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
    std::optional<std::filesystem::path> AskForFile(const FileDialogOptions& options) override;
    void ShowAbout() override;
    bool OpenDocument(const std::filesystem::path& file) override;
    void EndDialog(int result) override;
    void Redraw() override;
    void SetBusy(bool busy) override;
    bool ReportProgress(int done, int total, const std::string& text) override;
    void SetProgressTitle(const std::string& title) override;
    void SetProgressCancelText(const std::string& text) override;
    void EndProgress() override;
    bool RunTransfer(const std::function<void()>& work) override;

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnInit();
    void OnCommand(int id, int code);
    void AfterHandler();
    void Mirror();
    void MirrorList(int id, HWND list);
    void SetMenuOfDialog();
    bool BlockedDuringTransfer(const MSG& message) const;
    void MirrorIfChanged();
    void RequestClose();
    void CloseNow();
    // Runs a command that ends the dialog (close box, Escape, Exit) with the bounded wait of a close.
    void Ending(const std::function<void()>& end);
    bool GivesUpWaiting() const;
    void OnDpiChanged(UINT dpi);

    HINSTANCE instance_;
    HWND window_ = nullptr;
    CPendrelProgrammerDlg* dialog_ = nullptr;
    HMENU menu_ = nullptr;
    DpiPictures pictures_{instance_};
    std::unique_ptr<NameAnnotator> annotator_;
    std::unique_ptr<AccessibleNames> names_;
    HICON appIcon_ = nullptr;
    std::map<int, std::vector<std::string>> shownRows_;  // what each list holds now
    std::map<int, int> shownIcons_;
    std::unique_ptr<ProgressWindow> progress_;
    std::wstring progressTitle_ = L"Pendrel Programmer", progressCancel_ = L"Cancel";
    TransferThread transfers_;
    ComApartment com_;  // entered before the first file dialog, guide or About box
    std::uint64_t mirroredRevision_ = ~std::uint64_t{0};
    bool closing_ = false;          // the dialog's OnClose runs: its calls wait until closeDeadline_
    ULONGLONG closeDeadline_ = 0;   // set when the user asks to close, 0 before
    bool busy_ = false;
    bool transferring_ = false;
    bool inHandler_ = false;
    bool transferCancelled_ = false;
    bool closeRequested_ = false;
    bool ending_ = false;
};

}  // namespace pendrel::win32
