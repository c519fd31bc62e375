#pragma once
// Small corrections that keep the dialog template readable in Qt's styles and Linux fonts, which
// are wider than Segoe UI and draw some controls differently from Windows: texts shrink to fit
// their label, group-box titles sit on the frame line, push buttons show the gap that Windows'
// buttons leave inside their rectangle, separators end inside their frame.

#include <QList>
#include <QRect>

#include "app/DialogTemplate.h"
#include "qt/DialogUnits.h"

class QLabel;
class QWidget;

namespace pendrel::qt {

// The pixel box a control of `t` takes: the template's box, corrected where the style needs it.
QRect FittedBox(const ControlTemplate& t, const DialogBaseUnits& base, QRect box);

// Shrinks the label's font from the inherited one just enough to show its whole text.
void FitTextToWidth(QLabel* label);

// The same for labels that share one font, as the two device labels share the dialog's one bold
// font: the largest size, from their (first label's) font down, at which each shows its whole text.
void FitTextsToOneSize(const QList<QLabel*>& labels);

// After a text change: labels whose text the dialog changes at run time fit it again.
void FitChangedText(QLabel* label);

// Draws a group box's frame through the middle of its title, where Windows draws it, so the template's controls
// below the title stay inside the frame.
void TitleOnFrameLine(QWidget* groupBox);

// Once every control is placed: separators end inside the group box they divide.
void KeepInsideFrames(QWidget* client);

}  // namespace pendrel::qt
