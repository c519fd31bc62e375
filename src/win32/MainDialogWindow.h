#pragma once
// The Win32 view of the main dialog: a real Windows dialog built from template 102, the dialog's
// state mirrored into its controls after every handler (and before anything modal opens), and
// each notification turned into the call the dialog's message map expects. It is also the
// dialog's host for everything modal: message boxes, file dialogs, the About box, the busy cursor,
// progress, and the transfers, which run on a worker thread while this window's messages go on.

#include <map>
#include <memory>
#include <string>
#include <vector>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "app/DialogHost.h"
#include "app/PendrelProgrammerDlg.h"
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

    // DialogHost
    void MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
    std::optional<std::filesystem::path> AskForFile(const FileDialogOptions& options) override;
    void ShowAbout() override;
    bool OpenDocument(const std::filesystem::path& file) override;
    void EndDialog(int result) override;
    void Redraw() override;
    void SetBusy(bool busy) override;
    bool ReportProgress(int done, int total, const std::string& text) override;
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

    HINSTANCE instance_;
    HWND window_ = nullptr;
    CPendrelProgrammerDlg* dialog_ = nullptr;
    HMENU menu_ = nullptr;
    HFONT labelFont_ = nullptr;
    HICON appIcon_ = nullptr;
    std::map<int, std::vector<std::string>> shownRows_;  // what each list holds now
    std::map<int, int> shownIcons_;
    std::unique_ptr<ProgressWindow> progress_;
    TransferThread transfers_;
    bool busy_ = false;
    bool transferring_ = false;
    bool inHandler_ = false;
    bool transferCancelled_ = false;
    bool closeRequested_ = false;
    bool ending_ = false;
};

}  // namespace pendrel::win32
