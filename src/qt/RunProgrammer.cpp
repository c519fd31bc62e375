#include "qt/RunProgrammer.h"

#include <QApplication>

#include <cstdlib>

#include "PendrelVersion.h"
#include "app/PendrelProgrammerApp.h"
#include "app/lang/LanguageLibrary.h"
#include "device/TransferWorker.h"
#include "qt/MainDialogView.h"
#include "qt/Pictures.h"
#include "qt/QuietStyle.h"

namespace pendrel::qt {

namespace {

class QtModalRunner : public ModalRunner {
public:
    DialogHost& Host() override { return view_; }
    int RunModal(CPendrelProgrammerDlg& dialog) override
    {
        view_.Attach(dialog);
        view_.show();
        return view_.exec();
    }
    [[nodiscard]] bool FinishTransfers(std::chrono::milliseconds limit) { return view_.FinishTransfers(limit); }

private:
    MainDialogView view_;
};

}  // namespace

void SetUpApplication()
{
    // No display name: Qt would add it to every window title, and the message boxes and the
    // About box carry their own titles alone. The desktop entry names the program, and the
    // application name and desktop file name group its windows in the task bar.
    QApplication::setApplicationName(QStringLiteral("pendrel-programmer"));
    QApplication::setApplicationVersion(QStringLiteral(PENDREL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pendrelprogrammer.PendrelProgrammer"));
    QApplication::setWindowIcon(ApplicationIcon());
    UseQuietStyle();
}

int RunProgrammer(DongleKit& kit)
{
    QtModalRunner runner;
    {
        CPendrelProgrammerApp app(runner, kit, {&UserDefaultUiLanguage, GetModuleDirectory()});
        app.InitInstance();
    }
    // The window is gone. A dongle call that never returns must not keep the program alive
    // holding the dongle: end at once, without waiting for it (nothing is left to save).
    if (!runner.FinishTransfers(kTransferFinishLimit)) std::_Exit(0);
    return 0;
}

}  // namespace pendrel::qt
