// The main dialog view as the dialog's host: everything modal.

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSpacerItem>
#include <QUrl>

#include "qt/CAbout.h"
#include "qt/MainDialogView.h"
#include "qt/NameOnlyIconProvider.h"

namespace pendrel::qt {

namespace {

QMessageBox::Icon IconOf(unsigned type)
{
    switch (type & 0xF0u) {
    case 0x10: return QMessageBox::Critical;
    case 0x20: return QMessageBox::Question;
    case 0x30: return QMessageBox::Warning;
    case 0x40: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// A window manager cuts a title that is wider than its window, and a short message makes a
// narrow box: the box is made wide enough for its whole title, in the bold face title bars
// commonly use, with room for the frame's icon and buttons.
void KeepTitleWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + 3 * titleFont.pointSize() * 10;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// Progress windows appear only for transfers that take longer than this.
constexpr int kProgressDelayMs = 500;

}  // namespace

void MainDialogView::MessageBox(const std::string& text, const std::string& caption, unsigned type)
{
    if (closeRequested_) return;  // the user closed the window during the command: nothing to say
    Mirror();  // what the handler changed before the box shows while it is open
    QMessageBox box(IconOf(type), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("message"));
    KeepTitleWhole(box);
    // The box waits for the user: show the normal cursor over it even inside a busy transfer.
    if (busy_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (busy_) QApplication::restoreOverrideCursor();
}

std::optional<std::filesystem::path> MainDialogView::AskForFile(const FileDialogOptions& options)
{
    Mirror();
    NameOnlyIconProvider icons;  // outlives the dialog, which only borrows it
    QFileDialog dialog(this);
    dialog.setIconProvider(&icons);
    dialog.setObjectName(QStringLiteral("file-dialog"));
    dialog.setAcceptMode(options.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(options.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A Save replaces only the program's own keys, so there is nothing to confirm.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(QString::fromStdString(options.defaultExtension));
    QStringList filters;
    for (const FileFilter& filter : options.filters)
        filters << QString::fromStdString(filter.description);
    dialog.setNameFilters(filters);
    dialog.selectFile(QString::fromStdString(options.initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

void MainDialogView::ShowAbout()
{
    Mirror();
    CAbout about(this);
    about.exec();
}

bool MainDialogView::OpenDocument(const std::filesystem::path& file)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

void MainDialogView::SetBusy(bool busy)
{
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) {
        Mirror();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

bool MainDialogView::ReportProgress(int done, int total, const std::string& text)
{
    if (!progress_) {
        progress_ = new QProgressDialog(this);
        progress_->setObjectName(QStringLiteral("progress"));
        // Its own title says what it does; the bar is named by it.
        progress_->setWindowTitle(progressTitle_.empty() ? windowTitle() : QString::fromStdString(progressTitle_));
        if (auto* bar = progress_->findChild<QProgressBar*>()) bar->setAccessibleName(progress_->windowTitle());
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setMinimumDuration(kProgressDelayMs);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        progress_->setRange(0, total);
        progress_->setValue(0);  // starts the clock that decides when the window shows
        // Cancel ends the wait for the dongle at once; its reply, if any, is dropped.
        QObject::connect(progress_, &QProgressDialog::canceled, this, [this] { CancelTransfer(); });
    }
    progress_->setLabelText(QString::fromStdString(text));
    progress_->setValue(done);
    return !cancelRequested_ && !closeRequested_;
}

void MainDialogView::EndProgress()
{
    delete progress_;
    cancelRequested_ = false;
}

}  // namespace pendrel::qt
