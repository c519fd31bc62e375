// The main dialog view keeps its window alive during dongle transfers: each kit call runs on the
// transfer worker while this thread keeps its event loop (painting, assistive technology, the
// progress window's Cancel), and no user input reaches the dialog meanwhile.

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>

#include "qt/MainDialogView.h"

namespace pendrel::qt {

namespace {

// Events by which a user acts on a widget; painting, timers and accessibility queries go on.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool MainDialogView::RunTransfer(const std::function<void()>& work)
{
    MirrorIfChanged();  // each step shows as it happens: the dongle's icon and serial during the scan
    auto finished = std::make_shared<std::atomic<bool>>(false);
    worker_->Post(work, [this, finished] {
        finished->store(true);
        QMetaObject::invokeMethod(this, [this] { if (transferLoop_) transferLoop_->quit(); }, Qt::QueuedConnection);
    });

    if (transferring_++ == 0) qApp->installEventFilter(this);
    QEventLoop loop;
    // While the dialog ends, a call that hangs is given up on at the close's deadline.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto givesUp = [this] { return closing_ ? closeDeadline_.hasExpired() : cancelRequested_ || closeRequested_; };
    // A wake-up meant for a call given up on earlier may end the loop early: look again.
    while (!finished->load() && !givesUp()) {
        if (closing_) deadline.start(std::chrono::milliseconds(std::max<qint64>(1, closeDeadline_.remainingTime())));
        transferLoop_ = &loop;
        loop.exec();
        transferLoop_ = nullptr;
    }
    if (--transferring_ == 0) qApp->removeEventFilter(this);
    return finished->load();
}

void MainDialogView::Ending(const std::function<void()>& end)
{
    if (closeDeadline_.isForever()) closeDeadline_ = QDeadlineTimer(kCloseWaitLimit);
    closing_ = true;
    end();
    closing_ = false;
}

void MainDialogView::CancelTransfer()
{
    cancelRequested_ = true;
    if (transferLoop_) transferLoop_->quit();
}

bool MainDialogView::eventFilter(QObject* watched, QEvent* event)
{
    if (transferring_ > 0 && IsUserInput(event->type()) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        return true;  // the dialog takes no input until the transfer ends
    return QDialog::eventFilter(watched, event);
}

void MainDialogView::closeEvent(QCloseEvent* event)
{
    if (!ending_ && transferring_ > 0) {
        // Closed while the dongle is busy: stop waiting, let the command run out, then close.
        closeRequested_ = true;
        if (closeDeadline_.isForever()) closeDeadline_ = QDeadlineTimer(kCloseWaitLimit);
        if (transferLoop_) transferLoop_->quit();
        event->ignore();
        return;
    }
    if (!ending_ && dialog_) Ending([this] { dialog_->OnClose(); });
    if (ending_) {
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}

void MainDialogView::MirrorIfChanged()
{
    if (!dialog_) return;
    const std::uint64_t revision = dialog_->controls().Revision() * 2 + (dialog_->dongleConnected() ? 1 : 0);
    if (revision == mirroredRevision_) return;
    Mirror();
}

}  // namespace pendrel::qt
