#include "qt/Accessibility.h"

#include <QAccessible>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QTextDocumentFragment>

#include "panels/ControlIds.h"

namespace pendrel::qt {

namespace {

// Dynamic properties that pick our interfaces for a widget (an interface Qt made for it earlier is
// dropped when they are set).
constexpr char kLabelledByProperty[] = "pendrelLabelledBy";  // control id of the labelling radio
constexpr char kLinkProperty[] = "pendrelLink";

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// A list named by the radio beside it. On Linux Qt's own lists take the shown row as their name and
// their label through the labelled-by relation; this does the same with the radio as the label.
class RadioLabelledList : public QAccessibleWidget {
public:
    explicit RadioLabelledList(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QComboBox* List() const { return static_cast<QComboBox*>(widget()); }

    QWidget* Label() const
    {
        const QWidget* parent = List()->parentWidget();
        if (!parent) return nullptr;
        const QString id = QString::number(List()->property(kLabelledByProperty).toInt());
        return parent->findChild<QWidget*>(id, Qt::FindDirectChildrenOnly);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label) {
            if (QWidget* label = Label()) found.append({QAccessible::queryAccessibleInterface(label), QAccessible::Label});
        }
        return found;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Value) return List()->currentText();
        return QAccessibleWidget::text(t);
    }

    // The one child is the open list, as with Qt's own lists.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == List()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.hasPopup = true;
        s.expanded = List()->view()->isVisible();
        s.collapsed = !s.expanded;
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction()) return;
        if (List()->view()->isVisible())
            List()->hidePopup();
        else
            List()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The About box's web address: a link, opened by its press action as by a click or Enter.
class LinkLabel : public QAccessibleWidget {
public:
    explicit LinkLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QLabel* Label() const { return static_cast<QLabel*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return QTextDocumentFragment::fromHtml(Label()->text()).toPlainText();
        if (t == QAccessible::Value) return Label()->property(kLinkProperty).toString();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction()) emit Label()->linkActivated(Label()->property(kLinkProperty).toString());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// Enter and Space on the focused link open it. (A label opens a link by key only once Tab has
// selected it inside the label, which a link alone in its label never shows.)
class LinkKeys : public QObject {
public:
    explicit LinkKeys(QLabel* link) : QObject(link) { link->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Space) return false;
        auto* link = static_cast<QLabel*>(watched);
        emit link->linkActivated(link->property(kLinkProperty).toString());
        return true;
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QComboBox") && object->property(kLabelledByProperty).isValid())
        return new RadioLabelledList(static_cast<QComboBox*>(object));
    if (className == QLatin1String("QLabel") && object->property(kLinkProperty).isValid())
        return new LinkLabel(static_cast<QLabel*>(object));
    return nullptr;
}

void InstallFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

// Drops an interface that Qt made for `widget` before it was marked for one of ours (a label's
// text set in its constructor already tells assistive technology of it); the next query makes ours.
void DropEarlierInterface(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (iface && !dynamic_cast<RadioLabelledList*>(iface) && !dynamic_cast<LinkLabel*>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

// The control whose text names list `listId`, if that is no label (labels become buddies).
int RadioLabelOf(int listId)
{
    for (const ListLabel& pair : MainDialogListLabels()) {
        if (pair.list != listId) continue;
        const ControlTemplate* label = MainDialogControl(pair.label);
        if (label && label->kind == ControlKind::RadioButton) return label->id;
    }
    return kNoControlId;
}

}  // namespace

void PrepareAccessibility(QWidget* widget, const ControlTemplate& t)
{
    InstallFactory();
    if (!t.accessibleName.empty()) widget->setAccessibleName(Text(t.accessibleName));
    if (t.kind == ControlKind::DropDownList) {
        if (const int radio = RadioLabelOf(t.id); radio != kNoControlId) {
            widget->setProperty(kLabelledByProperty, radio);
            DropEarlierInterface(widget);
        }
    }
}

void MakeLink(QLabel* label, const QString& text, const QUrl& url)
{
    InstallFactory();
    label->setProperty(kLinkProperty, url.toString());
    DropEarlierInterface(label);
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toString(), text.toHtmlEscaped()));
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Opened here rather than by the label, so that a click, Enter and the press action of
    // assistive technology all go the same way.
    label->setOpenExternalLinks(false);
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString& href) { QDesktopServices::openUrl(QUrl(href)); });
    new LinkKeys(label);
    // A label draws no focus of its own: a dotted frame shows it.
    label->setStyleSheet(QStringLiteral("QLabel { border: 1px solid transparent; } "
                                        "QLabel:focus { border: 1px dotted palette(text); }"));
}

void SetAccessibleName(QWidget* widget, const QString& name)
{
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

}  // namespace pendrel::qt
