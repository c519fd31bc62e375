#pragma once
// What assistive technology learns of the widgets beyond what Qt tells it by itself. Qt names
// buttons, radios, group boxes and labels by their visible text, and a list by the label whose
// buddy it is; this adds a picture's name, the About box's link as a link, and the relation of a
// list to the radio beside it (a radio cannot be a label's buddy).

#include <QLabel>
#include <QUrl>
#include <QWidget>

#include "app/DialogTemplate.h"

namespace pendrel::qt {

// Prepares a widget just made from `t`, before anything asks for its accessible interface.
void PrepareAccessibility(QWidget* widget, const ControlTemplate& t);

// Makes `label` a link that shows `text` and opens `url` on a click, on Enter and on the press
// action of assistive technology, which knows it as a link.
void MakeLink(QLabel* label, const QString& text, const QUrl& url);

// Sets `widget`'s accessible name, raising a change only when it differs.
void SetAccessibleName(QWidget* widget, const QString& name);

}  // namespace pendrel::qt
