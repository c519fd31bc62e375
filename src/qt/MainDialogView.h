#pragma once
// The Qt view of the main dialog: widgets built from template 102, the dialog's state mirrored
// into them after every handler (and before anything modal opens), and each user action turned
// into the call the dialog's message map expects. It is also the dialog's host for everything
// modal: message boxes, file dialogs, the About box, the busy cursor and progress.

#include <QDeadlineTimer>
#include <QDialog>
#include <QMap>
#include <QPointer>

#include <memory>

#include "app/DialogHost.h"
#include "app/PendrelProgrammerDlg.h"
#include "device/TransferWorker.h"
#include "qt/DialogUnits.h"

class QEventLoop;
class QMenuBar;
class QProgressDialog;

namespace pendrel::qt {

class RadioGroups;

class MainDialogView : public QDialog, public DialogHost {
public:
    explicit MainDialogView(QWidget* parent = nullptr);
    ~MainDialogView() override;

    // Binds the dialog, runs OnInitDialog and builds the menu; call once before showing.
    void Attach(CPendrelProgrammerDlg& dialog);
    // Copies the dialog's state into the widgets, raising no events.
    void Mirror();

    // The widget of control `id`, or of the menu bar (nullptr when there is none).
    QWidget* Control(int id) const { return widgets_.value(id, nullptr); }
    QMenuBar* MenuBar() const { return menuBar_; }

    // DialogHost
    void MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
    std::optional<std::filesystem::path> AskForFile(const FileDialogOptions& options) override;
    void ShowAbout() override;
    bool OpenDocument(const std::filesystem::path& file) override;
    void EndDialog(int result) override;
    void Redraw() override;
    void SetBusy(bool busy) override;
    bool ReportProgress(int done, int total, const std::string& text) override;
    void SetProgressTitle(const std::string& title) override { progressTitle_ = title; }
    void EndProgress() override;
    bool RunTransfer(const std::function<void()>& work) override;

    // True while a dongle transfer runs (or one the user gave up on is still finishing).
    bool TransferBusy() const { return worker_ && worker_->Busy(); }
    // Once the window is gone: waits at most `limit` for dongle calls still running; false when
    // one of them hangs.
    [[nodiscard]] bool FinishTransfers(std::chrono::milliseconds limit) { return !worker_ || worker_->Finish(limit); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    void Connect(int id, QWidget* widget);
    void AfterHandler();
    void MirrorIfChanged();
    void CancelTransfer();
    // Runs `end` (a handler that closes the dongle and ends the dialog), waiting for the dongle at
    // most kCloseWaitLimit from the first request to close: a call that hangs is left behind.
    void Ending(const std::function<void()>& end);
    // A user action reaches the dialog only while no transfer runs.
    bool TakesInput() const { return transferring_ == 0; }
    void LabelLists();
    void NameIcons();

    CPendrelProgrammerDlg* dialog_ = nullptr;
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMap<int, QWidget*> widgets_;
    RadioGroups* radioGroups_ = nullptr;
    QWidget* function1Icon_ = nullptr;  // the fixed icon of the Function 1 box, which has no id
    std::string progressTitle_;
    DialogBaseUnits base_;
    QPointer<QProgressDialog> progress_;
    bool ending_ = false;
    bool busy_ = false;
    int transferring_ = 0;           // RunTransfer calls waiting (never more than one)
    QEventLoop* transferLoop_ = nullptr;
    bool cancelRequested_ = false;   // the progress window's Cancel, until the progress ends
    bool closeRequested_ = false;    // the window was closed during a transfer
    bool closing_ = false;           // a handler that ends the dialog runs
    QDeadlineTimer closeDeadline_{QDeadlineTimer::Forever};  // set by the first request to close
    std::uint64_t mirroredRevision_ = ~std::uint64_t{0};
    std::unique_ptr<TransferWorker> worker_ = std::make_unique<TransferWorker>();
};

}  // namespace pendrel::qt
