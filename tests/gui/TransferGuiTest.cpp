// Dongle transfers run off the GUI thread: the window paints and shows each step while the dongle
// works, takes no user input meanwhile, and Cancel or closing it never waits for a silent dongle.

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTest>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "device/kits/sim/SimKit.h"
#include "gui/GuiFixture.h"
#include "support/ForwardingKit.h"
#include "panels/ControlIds.h"

namespace pendrel::test {
namespace {

// A dongle that has stopped answering, at a fifth of real time: each read waits 200 ms.
class FifthClock : public SimClock {
public:
    void Wait(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration / 5); }
};

// The sim kit with its opens counted; the dialog calls it from the transfer thread.
class CountingKit : public ForwardingKit {
public:
    CountingKit(SimConfig world, std::unique_ptr<SimClock> clock)
        : CountingKit(std::make_unique<SimKit>(std::move(world), std::move(clock))) {}
    std::atomic<int> opens{0};
    int OpenHandleCount() const { return sim_->OpenHandleCount(); }

    DongleHandle DongleOpen() override
    {
        ++opens;
        return ForwardingKit::DongleOpen();
    }

private:
    explicit CountingKit(std::unique_ptr<SimKit> sim) : ForwardingKit(*sim), sim_(std::move(sim)) {}
    std::unique_ptr<SimKit> sim_;
};

// A dongle whose read hangs once `Hang` is called during it: the call the user gave up on stays
// in the kit (up to 6 s, or until `Release`), as a driver that stopped answering would keep it.
class HangingClock : public SimClock {
public:
    void Wait(std::chrono::milliseconds duration) override
    {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, duration / 5, [this] { return hang_; }) && !released_)
            wake_.wait_for(lock, std::chrono::seconds(6), [this] { return released_; });
    }
    void Hang()
    {
        const std::lock_guard lock(mutex_);
        hang_ = true;
        wake_.notify_all();
    }
    void Release()
    {
        const std::lock_guard lock(mutex_);
        released_ = true;
        wake_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool hang_ = false;
    bool released_ = false;
};

SimConfig StalledWorld()
{
    SimConfig world;
    world.faults.stalls = true;
    return world;
}

TEST(TransferGui, DuringTheScanTheWindowShowsTheDongleAndTakesNoInput)
{
    CountingKit kit(StalledWorld(), std::make_unique<FifthClock>());
    GuiFixture f(&kit);
    QString serialShown;
    bool connectStillEnabled = false;
    GuiFixture::WhenModalOpens<QProgressDialog>([&](QProgressDialog* progress) {
        serialShown = f.Control<QLabel>(ControlId::SerialLabel)->text();
        auto* connect = f.Control<QPushButton>(ControlId::Connect);
        connectStillEnabled = connect->isEnabled();
        QTest::mouseClick(connect, Qt::LeftButton);  // must not start a second Connect
        QTest::keyClick(&f.view(), Qt::Key_Escape);   // nor end the dialog
        ClickCancel(progress);
    });
    QTest::mouseClick(f.Control<QPushButton>(ControlId::Connect), Qt::LeftButton);
    EXPECT_EQ(serialShown, "Serialnumber: PD0000042") << "the serial shows while the scan goes on";
    EXPECT_EQ(kit.opens.load(), 1) << "a click during the scan reached the dialog";
    EXPECT_FALSE(f.dialog().ended()) << "Escape during the scan ended the dialog";
    EXPECT_TRUE(connectStillEnabled) << "input is held back, not shown as disabled";
}

TEST(TransferGui, CancelLeavesAnIdleDialogAndTheNextConnectWaitsForTheDongle)
{
    CountingKit kit(StalledWorld(), std::make_unique<FifthClock>());
    GuiFixture f(&kit);
    GuiFixture::WhenModalOpens<QProgressDialog>([&](QProgressDialog* progress) { ClickCancel(progress); });
    QTest::mouseClick(f.Control<QPushButton>(ControlId::Connect), Qt::LeftButton);
    // The dongle's read waits 200 ms; Cancel must not wait for it, so it is still running.
    EXPECT_TRUE(f.view().TransferBusy()) << "Cancel waited for the silent dongle";
    EXPECT_EQ(f.view().findChild<QProgressDialog*>(), nullptr) << "the progress window is gone";
    EXPECT_EQ(f.dialog().controls()[ControlId::DongleStatusIcon].icon, ResourceId::GreenCheckIcon);
    EXPECT_EQ(f.dialog().controls()[ControlId::BridgeStatusIcon].icon, ResourceId::RedCrossIcon);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor ended";
    QTRY_VERIFY_WITH_TIMEOUT(!f.view().TransferBusy(), 2000);  // the read it gave up on ran out

    // A second Connect first lets any call still running finish, then talks to the dongle alone.
    GuiFixture::WhenModalOpens<QProgressDialog>([](QProgressDialog* progress) { ClickCancel(progress); });
    QTest::mouseClick(f.Control<QPushButton>(ControlId::Connect), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!f.view().TransferBusy(), 2000);
    EXPECT_EQ(kit.opens.load(), 2);
    EXPECT_EQ(kit.OpenHandleCount(), 1) << "the earlier handle was closed";
}

TEST(TransferGui, ClosingTheWindowDuringTheScanEndsTheDialogWithTheDongleClosed)
{
    CountingKit kit(StalledWorld(), std::make_unique<FifthClock>());
    GuiFixture f(&kit);
    bool boxShown = false;
    GuiFixture::WhenModalOpens<QProgressDialog>([&](QProgressDialog*) {
        GuiFixture::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
            boxShown = true;
            box->accept();
        });
        f.view().close();
    });
    QTest::mouseClick(f.Control<QPushButton>(ControlId::Connect), Qt::LeftButton);
    EXPECT_TRUE(f.dialog().ended()) << "closing during the scan must end the dialog";
    EXPECT_FALSE(boxShown) << "no message after the user closed the window";
    QTRY_VERIFY_WITH_TIMEOUT(!f.view().TransferBusy(), 2000);
    EXPECT_EQ(kit.OpenHandleCount(), 0) << "the dongle is closed";
}

TEST(TransferGui, ClosingAfterACancelledScanDoesNotWaitForAHungCall)
{
    auto clock = std::make_unique<HangingClock>();
    HangingClock& hanging = *clock;
    CountingKit kit(StalledWorld(), std::move(clock));
    GuiFixture f(&kit);
    GuiFixture::WhenModalOpens<QProgressDialog>([&](QProgressDialog* progress) {
        hanging.Hang();  // the read running now never returns
        ClickCancel(progress);
    });
    QTest::mouseClick(f.Control<QPushButton>(ControlId::Connect), Qt::LeftButton);
    ASSERT_TRUE(f.view().TransferBusy()) << "the hung read should still be running";

    QElapsedTimer closing;
    closing.start();
    f.view().close();
    const qint64 took = closing.elapsed();
    hanging.Release();
    EXPECT_TRUE(f.dialog().ended()) << "closing must end the dialog";
    EXPECT_LT(took, 2500) << "the close waited " << took << " ms for a call that hangs";
}

}  // namespace
}  // namespace pendrel::test
