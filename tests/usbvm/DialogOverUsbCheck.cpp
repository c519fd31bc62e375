// The Qt dialog on the HID kit, offscreen, in the usbvm guest with exactly one real dongle (its
// serial number in USBVM_SERIAL): Connect, Write and Read go through hidapi, hidraw and the kernel's
// USB stack to the dongle's firmware, as a user's clicks do.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "device/kits/hid/HidapiLibrary.h"
#include "gui/GuiFixture.h"
#include "panels/ControlIds.h"

namespace pendrel::test {
namespace {

// Clicks a button and answers the message box it opens, if any; gives the box's text.
QString ClickAndAnswer(QPushButton* button)
{
    QString text;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            text = box->text();
            box->accept();
        }
    });
    watch.start();
    QTest::mouseClick(button, Qt::LeftButton);
    return text;
}

void Choose(QComboBox* list, int row)
{
    list->setCurrentIndex(row);
    emit list->activated(row);
}

TEST(DialogOverUsb, ConnectWriteAndReadReachTheBridge)
{
    const QString serial = qEnvironmentVariable("USBVM_SERIAL");
    ASSERT_FALSE(serial.isEmpty()) << "USBVM_SERIAL names the dongle attached";
    const auto kit = MakeHidKit();
    GuiFixture f(kit.get());

    EXPECT_EQ(ClickAndAnswer(f.Control<QPushButton>(ControlId::Connect)), "") << "Connect showed a message";
    EXPECT_EQ(f.Control<QLabel>(ControlId::SerialLabel)->text(), "Serialnumber: " + serial);
    ASSERT_TRUE(f.Control<QPushButton>(ControlId::Write)->isEnabled()) << "Connect did not find the bridge";

    Choose(f.Control<QComboBox>(ControlId::Function1ModeList), 6);  // single locking switch on/off
    QTest::mouseClick(f.Control<QRadioButton>(ControlId::Function1Group), Qt::LeftButton);
    Choose(f.Control<QComboBox>(ControlId::Function1GroupList), 15);
    EXPECT_EQ(ClickAndAnswer(f.Control<QPushButton>(ControlId::Write)), "Transfer settings successfully");

    // Away from what was written, then Read brings the bridge's settings back into the panels.
    Choose(f.Control<QComboBox>(ControlId::Function1GroupList), 3);
    EXPECT_EQ(ClickAndAnswer(f.Control<QPushButton>(ControlId::Read)), "") << "Read showed a message";
    EXPECT_EQ(f.Control<QComboBox>(ControlId::Function1ModeList)->currentIndex(), 6);
    EXPECT_EQ(f.Control<QComboBox>(ControlId::Function1GroupList)->currentIndex(), 15);
}

}  // namespace
}  // namespace pendrel::test
