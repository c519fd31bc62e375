// How alive the window stays while the dongle works: the real Qt view (offscreen) on the sim kit,
// with a 1 ms timer on the GUI thread. Prints, for Connect, Write and Read, the longest gap between
// two ticks of the event loop, and the time from Cancel to an idle dialog. Figures, not checks.

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <thread>

#include "app/PendrelProgrammerDlg.h"
#include "device/kits/sim/SimKit.h"
#include "panels/ControlIds.h"
#include "qt/MainDialogView.h"
#include "support/ForwardingKit.h"

namespace pendrel {
namespace {

// The sim kit, whose dongle can stop answering at any moment: every read then waits out the
// 1000 ms time-out that Connect set, as a stalled dongle does.
class StallingKit : public test::ForwardingKit {
public:
    explicit StallingKit(SimConfig world)
        : StallingKit(std::make_unique<SimKit>(std::move(world), std::make_unique<SleepingSimClock>())) {}
    std::atomic<bool> stalled{false};

    int DongleRead(DongleHandle h, int pipe, std::uint8_t* b, int n) override
    {
        if (!stalled) return ForwardingKit::DongleRead(h, pipe, b, n);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        return 0;
    }

private:
    explicit StallingKit(std::unique_ptr<SimKit> sim) : ForwardingKit(*sim), sim_(std::move(sim)) {}
    std::unique_ptr<SimKit> sim_;
};

struct Figures {
    double longestGapMs = 0;
    double durationMs = 0;
    double cancelToIdleMs = -1;  // -1: not cancelled
};

class Bench {
public:
    explicit Bench(DongleKit& kit) : dialog_(view_, kit, {[] { return std::uint16_t{1033}; }, {}})
    {
        view_.Attach(dialog_);
        view_.show();
        tick_.setTimerType(Qt::PreciseTimer);
        tick_.setInterval(1);
        QObject::connect(&tick_, &QTimer::timeout, [this] { Tick(); });
        tick_.start();
        // Answers every message box, and cancels a progress window `cancelAfterMs` after it shows.
        watch_.setInterval(5);
        QObject::connect(&watch_, &QTimer::timeout, [this] { Watch(); });
        watch_.start();
    }

    Figures Click(int controlId, int cancelAfterMs = -1)
    {
        cancelAfterMs_ = cancelAfterMs;
        cancelledAt_.invalidate();
        progressSeen_.invalidate();
        QApplication::processEvents();
        longestGapNs_ = 0;
        since_.start();
        lastTick_ = 0;
        measuring_ = true;
        qobject_cast<QPushButton*>(view_.Control(controlId))->click();
        measuring_ = false;
        Figures figures;
        figures.durationMs = since_.nsecsElapsed() / 1e6;
        figures.longestGapMs = longestGapNs_ / 1e6;
        if (cancelledAt_.isValid()) figures.cancelToIdleMs = cancelledAt_.nsecsElapsed() / 1e6;
        while (view_.TransferBusy()) QApplication::processEvents(QEventLoop::AllEvents, 10);
        return figures;
    }

private:
    void Tick()
    {
        if (!measuring_) return;
        const qint64 now = since_.nsecsElapsed();
        longestGapNs_ = std::max(longestGapNs_, now - lastTick_);
        lastTick_ = now;
    }
    void Watch()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) box->accept();
        auto* progress = qobject_cast<QProgressDialog*>(modal);
        if (!progress || !progress->isVisible() || cancelAfterMs_ < 0) return;
        if (!progressSeen_.isValid()) progressSeen_.start();
        if (progressSeen_.elapsed() >= cancelAfterMs_ && !cancelledAt_.isValid()) {
            cancelledAt_.start();
            for (auto* button : progress->findChildren<QPushButton*>()) button->click();
        }
    }

    qt::MainDialogView view_;
    CPendrelProgrammerDlg dialog_;
    QTimer tick_, watch_;
    QElapsedTimer since_, cancelledAt_, progressSeen_;
    qint64 lastTick_ = 0, longestGapNs_ = 0;
    int cancelAfterMs_ = -1;
    bool measuring_ = false;
};

void Print(const char* world, const char* action, const Figures& f)
{
    std::printf("%-12s %-8s %12.1f %12.0f", world, action, f.longestGapMs, f.durationMs);
    if (f.cancelToIdleMs >= 0) std::printf(" %16.1f", f.cancelToIdleMs);
    std::printf("\n");
}

}  // namespace
}  // namespace pendrel

int main(int argc, char** argv)
{
    using namespace pendrel;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("%-12s %-8s %12s %12s %16s\n", "world", "action", "max-gap-ms", "took-ms", "cancel-to-idle");

    {  // --latency 30: every report takes 30 ms each way
        SimConfig world;
        world.latency = std::chrono::milliseconds(30);
        StallingKit kit(world);
        Bench bench(kit);
        Print("latency 30", "Connect", bench.Click(ControlId::Connect));
        Print("latency 30", "Write", bench.Click(ControlId::Write));
        Print("latency 30", "Read", bench.Click(ControlId::Read));
    }
    {  // --fault stalls: the dongle stops answering
        StallingKit kit(SimConfig{});
        Bench bench(kit);
        Print("stalls", "Connect*", bench.Click(ControlId::Connect));  // found before it stalls
        kit.stalled = true;
        Print("stalls", "Write", bench.Click(ControlId::Write));
        Print("stalls", "Read", bench.Click(ControlId::Read));
        Print("stalls", "Connect", bench.Click(ControlId::Connect, 1500));  // Cancel 1.5 s into the scan
    }
    std::printf("* before the dongle stalls, so Write and Read have a bridge to talk to\n");
    return 0;
}
