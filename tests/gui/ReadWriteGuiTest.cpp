// Write and Read clicked in the real dialog on the simulated dongle and bridge.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "device/kits/sim/SimKit.h"
#include "gui/GuiFixture.h"
#include "panels/ControlIds.h"

namespace pendrel::test {
namespace {

// What a user's choice in an open drop-down list does.
void Choose(QComboBox* list, int row)
{
    // The row is set first so that a handler of activated that reads the list finds the new
    // choice. setCurrentIndex alone does not emit that signal.
    list->setCurrentIndex(row);
    emit list->activated(row);
}

TEST(ReadWriteGui, WriteSendsThePanelsAndConfirmsInOneBox)
{
    // The kit is declared before the fixture that holds a pointer to it, so it is destroyed after
    // the fixture.
    SimKit kit(SimConfig{}, std::make_unique<ManualSimClock>());
    GuiFixture f(&kit);
    QTest::mouseClick(f.Control<QPushButton>(ControlId::Connect), Qt::LeftButton);
    // Write becomes usable through Connect. The test stops here otherwise, as a click on a
    // disabled button does nothing and the later checks would only mislead.
    ASSERT_TRUE(f.Control<QPushButton>(ControlId::Write)->isEnabled()) << "Connect did not find the bridge";

    Choose(f.Control<QComboBox>(ControlId::Function1ModeList), 6);  // single locking switch on/off
    QTest::mouseClick(f.Control<QRadioButton>(ControlId::Function1Group), Qt::LeftButton);
    Choose(f.Control<QComboBox>(ControlId::Function1GroupList), 15);

    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Starts as true so that the check below also fails if no box opens and the handler never
    // runs.
    bool busyOverBox = true;
    int boxes = 0;
    GuiFixture::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
        ++boxes;
        text = box->text();
        icon = box->icon();
        // overrideCursor() returns null when no override is set, so the pointer is tested before
        // its shape is read.
        busyOverBox = QApplication::overrideCursor() != nullptr &&
                      QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        // The box is modal: the click on Write below returns only after OK has closed it, which is
        // why the results can be checked right after that click.
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(f.Control<QPushButton>(ControlId::Write), Qt::LeftButton);

    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(text, "Transfer settings successfully");
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_FALSE(busyOverBox) << "the box waits for the user under a busy cursor";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor ended";
    // Mode row 6 gives the first byte, 0x06, and group 15 the second: 0x80 + 2 * 15 = 0x9E. The
    // last two bytes belong to panel 2, which this test never sets.
    EXPECT_EQ(kit.Bus()->Block(), (std::array<std::uint8_t, 4>{0x06, 0x9E, 0x02, 0xFF}));
    EXPECT_EQ(f.Control<QComboBox>(ControlId::Function1GroupList)->currentIndex(), 15) << "Write changed a panel";
}

TEST(ReadWriteGui, ReadShowsTheBridgeSettingsInBothPanels)
{
    SimConfig world;
    // The first two bytes fill panel 1: the low digit of 0x35 is mode row 5, its high digit
    // selects "From 0 to 3", and 0x0A is twice the short address 5. The last two fill panel 2:
    // 0x02 appears as "Single switch dimming" and 0xFF as All.
    world.block = {0x35, 0x0A, 0x02, 0xFF};
    SimKit kit(world, std::make_unique<ManualSimClock>());
    GuiFixture f(&kit);
    QTest::mouseClick(f.Control<QPushButton>(ControlId::Connect), Qt::LeftButton);
    ASSERT_TRUE(f.Control<QPushButton>(ControlId::Read)->isEnabled()) << "Connect did not find the bridge";

    QTest::mouseClick(f.Control<QPushButton>(ControlId::Read), Qt::LeftButton);

    auto* scene1 = f.Control<QComboBox>(ControlId::Function1SceneList);
    EXPECT_EQ(f.Control<QComboBox>(ControlId::Function1ModeList)->currentIndex(), 5);
    EXPECT_EQ(scene1->count(), 15) << "the step list";
    EXPECT_EQ(scene1->currentText(), "From 0 to 3");
    EXPECT_TRUE(scene1->isEnabled());
    EXPECT_TRUE(f.Control<QRadioButton>(ControlId::Function1Single)->isChecked());
    EXPECT_EQ(f.Control<QComboBox>(ControlId::Function1ShortAddressList)->currentText(), "5");
    EXPECT_TRUE(f.Control<QComboBox>(ControlId::Function1ShortAddressList)->isEnabled());

    auto* mode2 = f.Control<QComboBox>(ControlId::Function2ModeList);
    EXPECT_EQ(mode2->currentText(), "Single switch dimming");
    EXPECT_TRUE(mode2->isEnabled());
    EXPECT_FALSE(f.Control<QComboBox>(ControlId::Function2SceneList)->isEnabled());
    EXPECT_TRUE(f.Control<QRadioButton>(ControlId::Function2All)->isChecked());
    EXPECT_TRUE(f.Control<QRadioButton>(ControlId::Function2All)->isEnabled());
    // The icon is read from the dialog's control state rather than from the widget.
    EXPECT_EQ(f.dialog().controls()[ControlId::Function2StateIcon].icon, ResourceId::GreenPowerIcon);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor ended";
}

}  // namespace
}  // namespace pendrel::test
