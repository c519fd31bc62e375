#include "qt/RadioGroups.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace pendrel::qt {

namespace {

// The direction in which an arrow key moves within a group: +1, -1, or 0 for another key.
int StepOf(const QKeyEvent& key)
{
    if (key.modifiers() & ~Qt::KeypadModifier) return 0;
    switch (key.key()) {
    case Qt::Key_Down:
    case Qt::Key_Right: return 1;
    case Qt::Key_Up:
    case Qt::Key_Left: return -1;
    default: return 0;
    }
}

bool Reachable(const QAbstractButton* button)
{
    return button->isEnabled() && button->isVisible();
}

}  // namespace

void RadioGroups::Add(QRadioButton* radio, bool startsGroup)
{
    if (startsGroup || groups_.empty()) groups_.push_back(new QButtonGroup(this));
    groups_.back()->addButton(radio);
    radio->installEventFilter(this);
}

void RadioGroups::Mirror(const std::function<void()>& mirror)
{
    // An exclusive group refuses to uncheck its checked radio; the dialog may leave none checked.
    for (QButtonGroup* group : groups_) group->setExclusive(false);
    mirror();
    for (QButtonGroup* group : groups_) group->setExclusive(true);
    PlaceTabStops();
}

void RadioGroups::PlaceTabStops()
{
    for (QButtonGroup* group : groups_) {
        const QList<QAbstractButton*> radios = group->buttons();
        QAbstractButton* stop = group->checkedButton();
        if (!stop) {
            for (QAbstractButton* radio : radios)
                if (radio->isEnabled()) {
                    stop = radio;
                    break;
                }
        }
        for (QAbstractButton* radio : radios) radio->setFocusPolicy(radio == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

bool RadioGroups::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    const int step = StepOf(*static_cast<QKeyEvent*>(event));
    auto* radio = qobject_cast<QAbstractButton*>(watched);
    if (step == 0 || !radio || !radio->group()) return false;
    const QList<QAbstractButton*> radios = radio->group()->buttons();
    const auto count = radios.size();
    const auto at = radios.indexOf(radio);
    for (qsizetype i = 1; i < count; ++i) {
        QAbstractButton* next = radios[((at + step * i) % count + count) % count];
        if (!Reachable(next)) continue;
        next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        next->click();  // checks it and reaches the dialog as a click does
        break;
    }
    return true;  // the arrows never leave the group
}

}  // namespace pendrel::qt
