// The dialog by keyboard alone, on the real widgets: Tab reaches each radio group at its checked
// radio, the arrows move and check within the group as a click would, F10 opens the menu, Enter
// ends nothing and Escape ends the dialog; the About box's link takes focus and opens with Enter.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "gui/GuiFixture.h"
#include "panels/ControlIds.h"
#include "qt/CAbout.h"
#include "support/PanelSnapshot.h"

namespace pendrel::test {
namespace {

namespace C = ControlId;

// The key goes where a user's key goes: to the widget that has the focus.
void Press(GuiFixture& f, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = f.view().focusWidget();
    ASSERT_NE(target, nullptr) << "nothing has the focus";
    QTest::keyClick(target, key, modifiers);
}

std::string FocusedId(GuiFixture& f)
{
    QWidget* w = f.view().focusWidget();
    return w ? w->objectName().toStdString() : "(none)";
}

struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* focus;      // object name of the focused widget afterwards
    const char* function1;  // Function 1's panel afterwards, as PanelSnapshot writes it
};

constexpr auto kNone = Qt::NoModifier;

// From the start (Function 1 on mode 0: only its mode list and radios take input besides Connect).
const Step kSteps[] = {
    {Qt::Key_Tab, kNone, "1003", "M0e Sgo0d RAe A0d G0d"},
    {Qt::Key_Tab, kNone, "1022", "M0e Sgo0d RAe A0d G0d"},         // the group's tab stop: its checked radio
    {Qt::Key_Down, kNone, "1023", "M0e Sgo0d RSe A0e G0d"},        // checks Single: its list opens up
    {Qt::Key_Right, kNone, "1024", "M0e Sgo0d RGe A0d G0e"},
    {Qt::Key_Down, kNone, "1022", "M0e Sgo0d RAe A0d G0d"},        // around the end
    {Qt::Key_Up, kNone, "1024", "M0e Sgo0d RGe A0d G0e"},
    {Qt::Key_Return, kNone, "1024", "M0e Sgo0d RGe A0d G0e"},      // Enter ends nothing
    {Qt::Key_Tab, kNone, "1000", "M0e Sgo0d RGe A0d G0e"},         // Function 2 is off: back to Connect
    {Qt::Key_Tab, kNone, "1003", "M0e Sgo0d RGe A0d G0e"},
    {Qt::Key_Down, kNone, "1003", "M1e Sgo0d RGe A0d G0e"},        // a closed list steps its row
    {Qt::Key_Enter, kNone, "1003", "M1e Sgo0d RGe A0d G0e"},
    {Qt::Key_Tab, kNone, "1011", "M1e Sgo0d RGe A0d G0e"},
    {Qt::Key_Tab, kNone, "1024", "M1e Sgo0d RGe A0d G0e"},
    {Qt::Key_Tab, Qt::ShiftModifier, "1011", "M1e Sgo0d RGe A0d G0e"},
};

TEST(KeyboardGui, TabArrowsAndEnterWorkTheDialog)
{
    GuiFixture f;
    EXPECT_EQ(FocusedId(f), "1000") << "focus starts on Connect";
    EXPECT_TRUE(f.view().testAttribute(Qt::WA_KeyboardFocusChange)) << "the focus is shown from the start";
    for (const Step& s : kSteps) {
        const std::string before = FocusedId(f);
        Press(f, s.key, s.modifiers);
        const std::string what = QKeySequence(s.key | s.modifiers).toString().toStdString() + " on " + before;
        EXPECT_EQ(FocusedId(f), s.focus) << what;
        EXPECT_EQ(Snapshot(f.dialog().controls(), Panel::Function1), s.function1) << what;
        EXPECT_FALSE(f.dialog().ended()) << what << " ended the dialog";
    }
    f.view().grab().save(QStringLiteral(PENDREL_SCREENSHOT_DIR "/keyboard-focus.png"));
}

TEST(KeyboardGui, ArrowsStayInTheirOwnGroup)
{
    GuiFixture f;
    auto* mode1 = f.Control<QComboBox>(C::Function1ModeList);
    mode1->setCurrentIndex(2);
    emit mode1->activated(2);  // Function 2 becomes available
    f.Control<QRadioButton>(C::Function2All)->setFocus(Qt::TabFocusReason);
    Press(f, Qt::Key_Up);
    EXPECT_EQ(FocusedId(f), "1027") << "Up from the first radio goes to the last of its own group";
    EXPECT_TRUE(f.Control<QRadioButton>(C::Function2Group)->isChecked());
    EXPECT_TRUE(f.Control<QRadioButton>(C::Function1All)->isChecked()) << "Function 1 unchanged";
}

TEST(KeyboardGui, F10OpensTheMenuAndEscapeEndsTheDialog)
{
    GuiFixture f;
    Press(f, Qt::Key_F10);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "F10 opened no menu";
    EXPECT_EQ(menu, f.view().MenuBar()->actions().at(0)->menu()) << "F10 opens the first menu";
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Escape closes the menu";
    EXPECT_FALSE(f.dialog().ended()) << "Escape in the menu closes only the menu";
    if (f.view().focusWidget() == f.view().MenuBar()) Press(f, Qt::Key_Escape);  // and leaves the menu bar
    EXPECT_EQ(FocusedId(f), "1000") << "the focus is back where it was";
    Press(f, Qt::Key_Escape);
    EXPECT_TRUE(f.dialog().ended()) << "Escape ends the dialog";
}

TEST(KeyboardGui, F1AsksForTheGuide)
{
    GuiFixture f;  // its program folder holds no guide, so nothing is opened in a browser
    QString shown;
    GuiFixture::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
        shown = box->windowTitle() + "|" + box->text();
        box->accept();
    });
    Press(f, Qt::Key_F1);
    EXPECT_TRUE(shown.startsWith("Ravelin-DALI-Gateway Programmer|The user guide could not be opened."))
        << "F1 reaches the Help command: " << shown.toStdString();
    EXPECT_FALSE(f.dialog().ended());
}

TEST(KeyboardGui, TheAboutLinkTakesFocusAndOpensWithEnter)
{
    qt::CAbout about;
    about.show();
    QApplication::processEvents();
    auto* ok = about.findChild<QPushButton*>("1043");
    auto* link = about.findChild<QLabel*>("1045");
    ASSERT_TRUE(ok && link);
    EXPECT_TRUE(ok->hasFocus()) << "OK has the focus first";
    QTest::keyClick(ok, Qt::Key_Tab);
    EXPECT_TRUE(link->hasFocus()) << "Tab reaches the link";
    about.grab().save(QStringLiteral(PENDREL_SCREENSHOT_DIR "/about-link-focus.png"));
    QObject::disconnect(link, &QLabel::linkActivated, nullptr, nullptr);  // no browser in a test
    QSignalSpy opened(link, &QLabel::linkActivated);
    QTest::keyClick(link, Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1) << "Enter on the link opens it";
    EXPECT_EQ(opened.at(0).at(0).toString(), "https://pendrel.example.org/");
    EXPECT_TRUE(about.isVisible()) << "Enter on the link leaves the box open";
}

}  // namespace
}  // namespace pendrel::test
