// The real widgets, offscreen: they show the dialog's state and turn clicks into its handlers.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "panels/ControlIds.h"
#include "qt/CAbout.h"
#include "support/PanelSnapshot.h"
#include "gui/GuiFixture.h"

namespace pendrel::test {
namespace {

// Builds the real window through GuiFixture and compares its widgets with the control states the
// dialog holds, finding each widget by its control id. The tests act as a user would, with mouse
// clicks, a list choice or a menu action, and then read widgets and state back. Each test makes
// its own fixture, so none depends on what another left behind. Two of them also save a picture
// under PENDREL_SCREENSHOT_DIR.
TEST(MainDialogGui, EveryControlIsAWidgetNamedByItsId)
{
    GuiFixture f;
    for (const auto& [id, state] : f.dialog().controls().All()) {
        // The object name is the id in decimal. A missing widget has to stop the test, since the
        // checks after the ASSERT dereference w.
        QWidget* w = f.view().findChild<QWidget*>(QString::number(id));
        ASSERT_NE(w, nullptr) << "no widget named " << id;
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty())
            << "control " << id << " has no accessible name";
        EXPECT_EQ(w->isEnabled(), state.enabled) << "control " << id;
    }
    EXPECT_EQ(f.Control<QPushButton>(ControlId::Connect)->text(), "Connect");
    EXPECT_EQ(f.Control<QComboBox>(ControlId::Function1ModeList)->count(), 7);
    EXPECT_TRUE(f.Control<QRadioButton>(ControlId::Function1All)->isChecked());
    EXPECT_TRUE(f.Control<QPushButton>(ControlId::Connect)->hasFocus()) << "focus starts on Connect";
    EXPECT_EQ(f.view().MenuBar()->actions().size(), 2);
}

TEST(MainDialogGui, ChoosingAModeAndClickingARadioFollowTheRules)
{
    GuiFixture f;
    auto* mode1 = f.Control<QComboBox>(ControlId::Function1ModeList);
    // setCurrentIndex changes the row but does not emit activated, so the signal is emitted by
    // hand afterwards, when the new row is already in place.
    mode1->setCurrentIndex(4);
    emit mode1->activated(4);  // what a user's choice in the open list reports
    EXPECT_TRUE(f.Control<QComboBox>(ControlId::Function1SceneList)->isEnabled());
    EXPECT_TRUE(f.Control<QComboBox>(ControlId::Function2ModeList)->isEnabled());
    EXPECT_TRUE(f.Control<QRadioButton>(ControlId::Function2Single)->isEnabled());

    QTest::mouseClick(f.Control<QRadioButton>(ControlId::Function2Single), Qt::LeftButton);
    EXPECT_TRUE(f.Control<QRadioButton>(ControlId::Function2Single)->isChecked());
    EXPECT_FALSE(f.Control<QRadioButton>(ControlId::Function2All)->isChecked());
    EXPECT_TRUE(f.Control<QRadioButton>(ControlId::Function1All)->isChecked()) << "panels are separate groups";
    // The address list follows the radio: choosing Single in this panel is what makes its short
    // address usable.
    EXPECT_TRUE(f.Control<QComboBox>(ControlId::Function2ShortAddressList)->isEnabled());

    // Clicking the checked radio again keeps it checked, as an automatic radio does.
    QTest::mouseClick(f.Control<QRadioButton>(ControlId::Function2Single), Qt::LeftButton);
    EXPECT_TRUE(f.Control<QRadioButton>(ControlId::Function2Single)->isChecked());
    EXPECT_EQ(Snapshot(f.dialog().controls(), Panel::Function2), "M0e Sgo0d RSe A0e G0d green");
}

TEST(MainDialogGui, AboutOpensFromTheMenuAndOkClosesIt)
{
    GuiFixture f;
    bool sawAbout = false;
    // The handler has to be set before the menu action runs, because trigger() returns only once
    // the box has closed.
    GuiFixture::WhenModalOpens<QDialog>([&](QDialog* about) {
        sawAbout = about->objectName() == "103";
        EXPECT_FALSE(about->windowFlags() & Qt::WindowCloseButtonHint) << "the About box has no close box";
        about->grab().save(QStringLiteral(PENDREL_SCREENSHOT_DIR "/about-box.png"));
        // The picture is taken before this click, which closes the box and lets trigger() return.
        QTest::mouseClick(about->findChild<QPushButton*>("1043"), Qt::LeftButton);
    });
    f.view().MenuBar()->actions().at(1)->menu()->actions().at(0)->trigger();
    EXPECT_TRUE(sawAbout);
    EXPECT_TRUE(f.view().isVisible()) << "closing About leaves the dialog open";
}

TEST(MainDialogGui, ScreenshotOfTheDialog)
{
    GuiFixture f;
    const QString file = QStringLiteral(PENDREL_SCREENSHOT_DIR "/main-dialog.png");
    // save() returns false when the file cannot be written, for example when the folder does not
    // exist, and that fails the test.
    ASSERT_TRUE(f.view().grab().save(file)) << file.toStdString();
}

}  // namespace
}  // namespace pendrel::test
