#pragma once
// The real Qt view over the dialog, offscreen, on a given kit. Modal windows that a test opens
// are answered by `WhenModalOpens`, which runs a step as soon as the window shows.

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/PendrelProgrammerDlg.h"
#include "qt/MainDialogView.h"
#include "support/NullKit.h"
#include "support/TempDir.h"

namespace pendrel::test {

// What a user does to stop a long transfer: press the progress window's Cancel button.
inline void ClickCancel(QWidget* progressWindow)
{
    for (auto* button : progressWindow->findChildren<QPushButton*>()) button->click();
}

class GuiFixture {
public:
    explicit GuiFixture(DongleKit* kit = nullptr, std::uint16_t language = 1033,
                        std::filesystem::path moduleDir = {})
        : dialog_(view_, kit ? *kit : nullKit_,
                  {[language] { return language; }, moduleDir.empty() ? dir_.path() : moduleDir})
    {
        view_.Attach(dialog_);
        view_.show();
        QApplication::processEvents();
    }

    qt::MainDialogView& view() { return view_; }
    CPendrelProgrammerDlg& dialog() { return dialog_; }

    template <class W>
    W* Control(int id)
    {
        return qobject_cast<W*>(view_.Control(id));
    }

    // Runs `step` with the first top-level modal widget of type W once it is shown.
    template <class W>
    static void WhenModalOpens(std::function<void(W*)> step)
    {
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, step] {
            if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
                timer->stop();
                timer->deleteLater();
                step(w);
            }
        });
        timer->start();
    }

private:
    TempDir dir_;
    NullKit nullKit_;
    qt::MainDialogView view_;
    CPendrelProgrammerDlg dialog_;
};

}  // namespace pendrel::test
