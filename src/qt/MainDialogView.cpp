#include "qt/MainDialogView.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/DialogTemplate.h"
#include "app/IconNames.h"
#include "app/Menus.h"
#include "panels/ControlIds.h"
#include "qt/LayoutFit.h"
#include "qt/Accessibility.h"
#include "qt/Pictures.h"
#include "qt/QtTranslations.h"
#include "qt/RadioGroups.h"
#include "qt/WidgetFactory.h"

namespace pendrel::qt {

MainDialogView::MainDialogView(QWidget* parent) : QDialog(parent)
{
    const DialogTemplate& t = MainDialogTemplate();
    setObjectName(QString::number(t.id));
    setWindowTitle(QString::fromUtf8(t.caption.data(), static_cast<int>(t.caption.size())));
    setAccessibleName(windowTitle());
    // A fixed-size window with a minimise box, neither resizable nor maximisable.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    const QFont font = DialogFont(t);
    setFont(font);
    base_ = BaseUnitsOf(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("menu"));
    layout->setMenuBar(menuBar_);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedSize(ToPixels(base_, 0, 0, t.width, t.height).size());
    layout->addWidget(client_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    BuildControls();
}

MainDialogView::~MainDialogView()
{
    worker_.reset();  // lets a transfer the user gave up on finish while everything it uses lives
}

void MainDialogView::BuildControls()
{
    radioGroups_ = new RadioGroups(this);
    QWidget* previousTabStop = nullptr;
    int unnamed = 0;
    for (const ControlTemplate& t : MainDialogTemplate().controls) {
        QWidget* widget = CreateControlWidget(t, base_, client_);
        if (t.id == kNoControlId) {
            widget->setObjectName(QStringLiteral("static-%1").arg(++unnamed));
            if (t.kind == ControlKind::Icon) function1Icon_ = widget;
            continue;
        }
        widgets_.insert(t.id, widget);
        Connect(t.id, widget);
        // Each radio group is one tab stop, in the place of its radios in the template.
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) radioGroups_->Add(radio, t.groupStart);
        if (IsTabStop(t.kind) || t.kind == ControlKind::RadioButton) {
            if (previousTabStop) QWidget::setTabOrder(previousTabStop, widget);
            previousTabStop = widget;
        }
    }
    // Group boxes frame the controls; they must not cover them.
    for (QWidget* widget : std::as_const(widgets_))
        if (qobject_cast<QGroupBox*>(widget)) widget->lower();
    KeepInsideFrames(client_);
    // The two device labels share one bold font, as the dialog makes one for both.
    FitTextsToOneSize({qobject_cast<QLabel*>(Control(ControlId::DongleLabel)), qobject_cast<QLabel*>(Control(ControlId::BridgeLabel))});
    LabelLists();
}

// Each list is labelled by the text before it: a label becomes its buddy (which Qt reports as a
// labelled-by relation); a radio is related by the list's own accessible interface.
void MainDialogView::LabelLists()
{
    for (const ListLabel& pair : MainDialogListLabels())
        if (auto* label = qobject_cast<QLabel*>(Control(pair.label))) label->setBuddy(Control(pair.list));
}

// The state icons say what they show, in the dialog's language.
void MainDialogView::NameIcons()
{
    const IconWords& words = dialog_->iconWords();
    for (int id : {ControlId::DongleStatusIcon, ControlId::BridgeStatusIcon, ControlId::Function2StateIcon})
        if (QWidget* icon = Control(id))
            SetAccessibleName(icon, QString::fromStdString(IconName(words, id, dialog_->controls()[id].icon)));
    if (function1Icon_)
        SetAccessibleName(function1Icon_, QString::fromStdString(IconName(words, kNoControlId, ResourceId::GreenPowerIcon)));
}

void MainDialogView::Connect(int id, QWidget* widget)
{
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QObject::connect(button, &QPushButton::clicked, this, [this, id] {
            if (!TakesInput()) return;  // e.g. a click made through assistive technology
            dialog_->UserClicks(id);
            AfterHandler();
        });
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        QObject::connect(radio, &QRadioButton::clicked, this, [this, id] {
            if (!TakesInput()) return Mirror();
            dialog_->UserClicks(id);
            AfterHandler();
        });
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        // activated is reported also when the user chooses the row already selected.
        QObject::connect(list, &QComboBox::activated, this, [this, id](int row) {
            if (!TakesInput()) return Mirror();
            dialog_->UserSelectsRow(id, row);
            AfterHandler();
        });
    }
}

void MainDialogView::Attach(CPendrelProgrammerDlg& dialog)
{
    dialog_ = &dialog;
    dialog_->OnInitDialog();
    UseQtTranslations(dialog_->germanTexts() != 0);
    BuildMenu();
    Mirror();
    if (QWidget* connect = Control(ControlId::Connect)) connect->setFocus(Qt::OtherFocusReason);
}

void MainDialogView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show where the focus is from the start, not only once the user has pressed Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void MainDialogView::BuildMenu()
{
    menuBar_->clear();
    for (const MenuPopup& popup : MenuPopups(dialog_->menuId())) {
        QMenu* menu = menuBar_->addMenu(QString::fromUtf8(popup.title.data(), static_cast<int>(popup.title.size())));
        for (const MenuItem& item : popup.items) {
            if (item.commandId == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(item.text.data(), static_cast<int>(item.text.size())));
            action->setObjectName(QString::number(item.commandId));
            const int command = item.commandId;
            QObject::connect(action, &QAction::triggered, this, [this, command] {
                if (!TakesInput()) return;
                // Exit closes the dongle as the close button does, with the same bound.
                if (command == CommandId::Exit || command == CommandId::ExitGerman) {
                    Ending([this, command] { dialog_->UserChoosesCommand(command); });
                } else {
                    dialog_->UserChoosesCommand(command);
                }
                AfterHandler();
            });
        }
    }
}

void MainDialogView::Mirror()
{
    if (!dialog_) return;
    const Controls& controls = dialog_->controls();
    mirroredRevision_ = controls.Revision() * 2 + (dialog_->dongleConnected() ? 1 : 0);
    radioGroups_->Mirror([&] {
        for (auto it = widgets_.cbegin(); it != widgets_.cend(); ++it) {
            const QSignalBlocker blocker(it.value());
            MirrorControl(it.value(), controls[it.key()], dialog_->OnCtlColor(it.key()));
        }
    });
    NameIcons();
}

void MainDialogView::AfterHandler()
{
    if (dialog_->ended()) return;
    // The window was closed while the command talked to the dongle: close it now, as asked.
    if (closeRequested_) {
        Ending([this] { dialog_->OnClose(); });
        if (dialog_->ended()) return;
    }
    Mirror();
}

void MainDialogView::Redraw()
{
    Mirror();
    update();
}

void MainDialogView::EndDialog(int result)
{
    ending_ = true;
    done(result);
}

void MainDialogView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        Ending([this] { dialog_->UserPressesEscape(); });
        return;
    case Qt::Key_F10:
        // F10 opens the menu, as on the desktops that keep it for that.
        if (event->modifiers() == Qt::NoModifier && !menuBar_->actions().isEmpty()) {
            menuBar_->setActiveAction(menuBar_->actions().constFirst());
            return;
        }
        break;
    case Qt::Key_F1:
        // F1 asks for help, as the standard Help command does on Windows.
        if (event->modifiers() == Qt::NoModifier) {
            if (TakesInput()) {
                dialog_->UserChoosesCommand(CommandId::Help);
                AfterHandler();
            }
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses a focused push button; anywhere else the dialog ignores it.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
        } else {
            dialog_->UserPressesEnter();
        }
        return;
    default: break;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace pendrel::qt
