/*
 * Builds the About box from its dialog template: the dialog font gives the base units, these turn
 * the template's sizes into pixels for the window and its controls, and a click on OK accepts the
 * dialog.
 */
#include "qt/CAbout.h"

#include <QPushButton>

#include "app/DialogTemplate.h"
#include "panels/ControlIds.h"
#include "qt/WidgetFactory.h"

namespace pendrel::qt {

CAbout::CAbout(QWidget* parent) : QDialog(parent)
{
    const DialogTemplate& t = AboutDialogTemplate();
    setObjectName(QString::number(t.id));
    setWindowTitle(QString::fromUtf8(t.caption.data(), static_cast<int>(t.caption.size())));
    setAccessibleName(windowTitle());
    // Title bar without a system menu, so without a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Must come before the measuring below, which reads the dialog's own font.
    setFont(DialogFont(t));
    const DialogBaseUnits base = BaseUnitsOf(font());
    setFixedSize(ToPixels(base, 0, 0, t.width, t.height).size());
    int unnamed = 0;
    for (const ControlTemplate& control : t.controls) {
        QWidget* widget = CreateControlWidget(control, base, this);
        // Counts only controls without an id, so they become static-1, static-2 and so on in
        // template order.
        if (control.id == kNoControlId) widget->setObjectName(QStringLiteral("static-%1").arg(++unnamed));
        if (control.id == ControlId::AboutOk) {
            // The cast is unchecked: the template must keep AboutOk a push button.
            auto* ok = static_cast<QPushButton*>(widget);
            ok->setDefault(true);
            ok->setFocus();
            connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        }
    }
}

void CAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setAttribute(Qt::WA_KeyboardFocusChange);  // the focus on OK shows from the start
}

}  // namespace pendrel::qt
