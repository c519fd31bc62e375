#pragma once
// The dialog's radios as radio groups work on every desktop: a group (from a radio that starts one
// to the next that does) has a single tab stop, its checked radio (its first enabled radio while
// none is checked); the arrow keys move to the next or previous enabled radio of the group,
// around the end, and check it the way a click does, so that the dialog hears of it as of a
// click. Each group is exclusive, so that assistive technology knows its radios as radios.

#include <QButtonGroup>
#include <QObject>
#include <QRadioButton>
#include <functional>
#include <vector>

namespace pendrel::qt {

class RadioGroups : public QObject {
public:
    explicit RadioGroups(QObject* parent) : QObject(parent) {}

    // Adds `radio` to the current group, or to a new one when it starts a group.
    void Add(QRadioButton* radio, bool startsGroup);

    // Runs `mirror`, which sets the radios' checks as the dialog holds them (also none checked),
    // then puts each group's tab stop on its checked radio.
    void Mirror(const std::function<void()>& mirror);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceTabStops();

    std::vector<QButtonGroup*> groups_;
};

}  // namespace pendrel::qt
