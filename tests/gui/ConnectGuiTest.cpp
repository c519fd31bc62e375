// Connect clicked in the real dialog on the simulated dongle.

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <thread>

#include "device/kits/sim/SimKit.h"
#include "gui/GuiFixture.h"
#include "panels/ControlIds.h"

namespace pendrel::test {
namespace {

// The checks follow the click with no wait, so Connect has to finish its whole search before
// mouseClick returns.
TEST(ConnectGui, FindingTheBridgeEnablesWriteAndReadAndShowsTheSerial)
{
    // The kit is declared before the fixture because the fixture hands it to the dialog by
    // reference; locals are destroyed in reverse order, so the dialog goes first.
    SimKit kit(SimConfig{}, std::make_unique<ManualSimClock>());
    GuiFixture f(&kit);
    QTest::mouseClick(f.Control<QPushButton>(ControlId::Connect), Qt::LeftButton);
    EXPECT_TRUE(f.Control<QPushButton>(ControlId::Write)->isEnabled());
    EXPECT_TRUE(f.Control<QPushButton>(ControlId::Read)->isEnabled());
    auto* serial = f.Control<QLabel>(ControlId::SerialLabel);
    EXPECT_EQ(serial->text(), "Serialnumber: PD0000042");
    EXPECT_EQ(serial->palette().color(QPalette::WindowText), QColor(0, 200, 0)) << "green once connected";
    EXPECT_EQ(f.view().cursor().shape(), Qt::ArrowCursor);
    // The override cursor belongs to the whole application, so one left set here would carry over
    // into later tests in the same process.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor ended";
}

TEST(ConnectGui, NoBridgeShowsTheMessageWhileTheSerialIsAlreadyShown)
{
    SimConfig world;
    // Only the bridge is taken away. The dongle keeps its defaults, which is why its serial still
    // appears.
    world.bridgeAddress.reset();
    SimKit kit(world, std::make_unique<ManualSimClock>());
    GuiFixture f(&kit);
    QString text, serialWhileOpen;
    // Armed before the click, because the click does not return until the box is closed; the
    // fixture's timer fires inside the box's own event loop.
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

// A dongle that has stopped answering, at a tenth of real time so the test stays short.
class TenthClock : public SimClock {
public:
    // The division is on whole milliseconds: a wait of 250 sleeps 25, and a wait below 10 sleeps
    // 0.
    void Wait(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration / 10); }
};

TEST(ConnectGui, ASlowScanShowsProgressAndCancelEndsIt)
{
    SimConfig world;
    world.faults.stalls = true;
    SimKit kit(world, std::make_unique<TenthClock>());
    GuiFixture f(&kit);
    QString label;
    GuiFixture::WhenModalOpens<QProgressDialog>([&](QProgressDialog* progress) {
        label = progress->labelText();
        ClickCancel(progress);
    });
    QTest::mouseClick(f.Control<QPushButton>(ControlId::Connect), Qt::LeftButton);
    // Cancel ends the scan, but a transfer already started may still be running. This keeps
    // processing events until it is over, and fails after two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!f.view().TransferBusy(), 2000);  // the read given up on runs out
    EXPECT_TRUE(label.startsWith("Searching for the ZAZA-Zorovo: address ")) << label.toStdString();
    EXPECT_LT(kit.TransferCount(), 2 * 127) << "the scan stopped early";
    // findChild also finds hidden children, so null means the window no longer belongs to the
    // view, not merely that it is out of sight.
    EXPECT_EQ(f.view().findChild<QProgressDialog*>(), nullptr) << "the window is gone";
    EXPECT_FALSE(f.Control<QPushButton>(ControlId::Write)->isEnabled());
    // Giving up the bridge search leaves the dongle's own status as found. This is read from the
    // dialog's control state, not from a widget.
    EXPECT_EQ(f.dialog().controls()[ControlId::DongleStatusIcon].icon, ResourceId::GreenCheckIcon);
}

}  // namespace
}  // namespace pendrel::test
