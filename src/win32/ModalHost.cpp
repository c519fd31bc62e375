// The main dialog window as the dialog's host: everything modal, and the transfers.

#include "win32/MainDialogWindow.h"

#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "app/PendrelProgrammerDlg.h"
#include "device/TransferWorker.h"
#include "win32/AboutBox.h"
#include "win32/WideText.h"

namespace pendrel::win32 {

namespace {

constexpr ULONGLONG kCloseWaitMs = kCloseWaitLimit.count();

}  // namespace

void MainDialogWindow::MessageBox(const std::string& text, const std::string& caption, unsigned type)
{
    // The user closed the window during the command: a call given up on is no failure to report.
    if (closeRequested_ || closing_) return;
    Mirror();  // what the handler changed before the box shows while it is open
    ::MessageBoxW(window_, Widen(text).c_str(), Widen(caption).c_str(), type);
}

std::optional<std::filesystem::path> MainDialogWindow::AskForFile(const FileDialogOptions& options)
{
    Mirror();
    // "Description\0pattern\0...\0\0"
    std::wstring filter;
    for (const FileFilter& f : options.filters) {
        filter += Widen(f.description);
        filter += L'\0';
        filter += Widen(f.pattern);
        filter += L'\0';
    }
    filter += L'\0';
    std::vector<wchar_t> file(32768, L'\0');
    const std::wstring initial = Widen(options.initialName);
    initial.copy(file.data(), std::min(initial.size(), file.size() - 1));
    const std::wstring extension = Widen(options.defaultExtension);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window_;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // The program's flags, in the Explorer style; the file dialog leaves the current folder alone.
    dialog.Flags = options.flags | OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_ENABLESIZING;
    com_.Enter();
    const BOOL chosen = options.save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
    if (!chosen) return std::nullopt;
    return std::filesystem::path(std::wstring(file.data()));
}

void MainDialogWindow::ShowAbout()
{
    Mirror();
    com_.Enter();  // for the link
    RunAboutBox(instance_, window_);
}

bool MainDialogWindow::OpenDocument(const std::filesystem::path& file)
{
    // The program's own file, by its full path: the desktop's viewer for it opens it.
    com_.Enter();
    const auto result = ::ShellExecuteW(window_, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

void MainDialogWindow::SetBusy(bool busy)
{
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) Mirror();
    ::SetCursor(::LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

bool MainDialogWindow::ReportProgress(int done, int total, const std::string& text)
{
    if (!progress_) return true;
    const bool go_on = progress_->Report(done, total, Widen(text));
    return go_on && !closeRequested_;
}

void MainDialogWindow::SetProgressTitle(const std::string& title)
{
    progressTitle_ = Widen(title);
    if (progress_) progress_->SetTexts(progressTitle_, progressCancel_);
}

void MainDialogWindow::SetProgressCancelText(const std::string& text)
{
    progressCancel_ = Widen(text);
    if (progress_) progress_->SetTexts(progressTitle_, progressCancel_);
}

void MainDialogWindow::EndProgress()
{
    if (progress_) progress_->End();
}

bool MainDialogWindow::BlockedDuringTransfer(const MSG& message) const
{
    // User input for the dialog and its controls, and commands posted to them, wait out the
    // transfer; painting, timers and the progress window go on.
    if (message.hwnd != window_ && !::IsChild(window_, message.hwnd)) return false;
    const UINT m = message.message;
    return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
           m == WM_COMMAND || m == BM_CLICK;
}

void MainDialogWindow::MirrorIfChanged()
{
    const std::uint64_t revision = dialog_->controls().Revision() * 2 + (dialog_->dongleConnected() ? 1 : 0);
    if (revision == mirroredRevision_) return;
    mirroredRevision_ = revision;
    Mirror();
}

void MainDialogWindow::RequestClose()
{
    closeRequested_ = true;
    transferCancelled_ = transferring_;
    if (transferring_ && closeDeadline_ == 0) closeDeadline_ = ::GetTickCount64() + kCloseWaitMs;
}

void MainDialogWindow::CloseNow()
{
    Ending([this] { dialog_->OnClose(); });
}

void MainDialogWindow::Ending(const std::function<void()>& end)
{
    // The dongle is closed after any call still running; the window waits for that, but not for
    // a call that hangs.
    if (closeDeadline_ == 0) closeDeadline_ = ::GetTickCount64() + kCloseWaitMs;
    closing_ = true;
    end();
    closing_ = false;
}

bool MainDialogWindow::GivesUpWaiting() const
{
    if (closing_) return ::GetTickCount64() >= closeDeadline_;
    return closeRequested_ || transferCancelled_ || (progress_ && progress_->cancelled());
}

bool MainDialogWindow::RunTransfer(const std::function<void()>& work)
{
    const auto job = transfers_.Submit(work);
    if (!window_) {  // before the window exists, and after it is gone: nothing to keep alive
        ::WaitForSingleObject(job->done(), INFINITE);
        return true;
    }
    MirrorIfChanged();  // each step shows as it happens: the dongle's icon and serial during the scan
    const bool wasTransferring = transferring_;
    transferring_ = true;
    transferCancelled_ = false;
    bool ran = false;
    for (;;) {
        if (::WaitForSingleObject(job->done(), 0) == WAIT_OBJECT_0) {
            ran = true;
            break;
        }
        if (GivesUpWaiting()) break;
        HANDLE done = job->done();
        const ULONGLONG now = ::GetTickCount64();
        const DWORD wait = !closing_ ? INFINITE : closeDeadline_ > now ? static_cast<DWORD>(closeDeadline_ - now) : 0;
        const DWORD woke = ::MsgWaitForMultipleObjectsEx(1, &done, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0) {
            ran = true;
            break;
        }
        MSG message;
        bool quit = false;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(message.wParam));  // for the loop that owns it
                quit = true;
                break;
            }
            if (BlockedDuringTransfer(message)) continue;
            if (progress_ && progress_->TakeDialogMessage(message)) continue;
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        if (quit) break;
    }
    transferring_ = wasTransferring;
    // Given up: the call finishes on the transfer thread on its own, before any later one.
    return ran;
}

}  // namespace pendrel::win32
