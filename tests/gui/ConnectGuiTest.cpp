// Connect clicked in the real dialog on the simulated dongle.

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "device/kits/sim/SimKit.h"
#include "gui/GuiFixture.h"
#include "panels/ControlIds.h"

namespace pendrel::test {
namespace {

TEST(ConnectGui, FindingTheBridgeEnablesWriteAndReadAndShowsTheSerial)
{
    SimKit kit(SimConfig{}, std::make_unique<ManualSimClock>());
    GuiFixture f(&kit);
    QTest::mouseClick(f.Control<QPushButton>(ControlId::Connect), Qt::LeftButton);
    EXPECT_TRUE(f.Control<QPushButton>(ControlId::Write)->isEnabled());
    EXPECT_TRUE(f.Control<QPushButton>(ControlId::Read)->isEnabled());
    auto* serial = f.Control<QLabel>(ControlId::SerialLabel);
    EXPECT_EQ(serial->text(), "Serialnumber: PD0000042");
    EXPECT_EQ(serial->palette().color(QPalette::WindowText), QColor(0, 200, 0)) << "green once connected";
    EXPECT_EQ(f.view().cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor ended";
}

TEST(ConnectGui, NoBridgeShowsTheMessageWhileTheSerialIsAlreadyShown)
{
    SimConfig world;
    world.bridgeAddress.reset();
    SimKit kit(world, std::make_unique<ManualSimClock>());
    GuiFixture f(&kit);
    QString text, serialWhileOpen;
    GuiFixture::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        serialWhileOpen = f.Control<QLabel>(ControlId::SerialLabel)->text();
        box->accept();
    });
    QTest::mouseClick(f.Control<QPushButton>(ControlId::Connect), Qt::LeftButton);
    EXPECT_EQ(text, "No ZAZA-Zorovo found. Please check the connection.");
    EXPECT_EQ(serialWhileOpen, "Serialnumber: PD0000042") << "the view mirrors before the box opens";
    EXPECT_FALSE(f.Control<QPushButton>(ControlId::Write)->isEnabled());
}

}  // namespace
}  // namespace pendrel::test
