#pragma once
// The Qt view of the main dialog: widgets built from template 102, the dialog's state mirrored
// into them after every handler (and before anything modal opens), and each user action turned
// into the call the dialog's message map expects. It is also the dialog's host for everything
// modal: message boxes, file dialogs, the About box, the busy cursor and progress.

#include <QDialog>
#include <QMap>
#include <QPointer>

#include "app/DialogHost.h"
#include "app/PendrelProgrammerDlg.h"
#include "qt/DialogUnits.h"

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
    void EndDialog(int result) override;
    void Redraw() override;
    void SetBusy(bool busy) override;
    bool ReportProgress(int done, int total, const std::string& text) override;
    void SetProgressTitle(const std::string& title) override { progressTitle_ = title; }
    void EndProgress() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    void Connect(int id, QWidget* widget);
    void AfterHandler();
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
};

}  // namespace pendrel::qt
