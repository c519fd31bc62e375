// The kit wrapper that runs every kit call through a front end's transfer runner: what the caller
// sees when the runner runs a call, and when it gives up on one that goes on running later.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "ScriptedKit.h"
#include "support/NullKit.h"
#include "device/TransferKit.h"
#include "device/TransferWorker.h"

namespace pendrel::test {
namespace {

// Holds every job back until Release(); answers "ran" or "gave up" as told.
struct HeldRunner {
    bool giveUp = false;
    std::vector<std::function<void()>> held;
    bool operator()(const std::function<void()>& work)
    {
        if (!giveUp) {
            work();
            return true;
        }
        held.push_back(work);
        return false;
    }
    void Release()
    {
        for (auto& job : held) job();
        held.clear();
    }
};

struct Fixture {
    ScriptedKit inner;
    HeldRunner runner;
    TransferKit kit{inner, [this](const std::function<void()>& work) { return runner(work); }};
};

TEST(TransferKit, CallsThatRunGiveTheInnerKitsAnswers)
{
    Fixture f;
    f.inner.productId = 0x0003;
    f.inner.reply = {0x03, 0x04, 0xAA};
    std::array<std::uint8_t, 8> buffer{};
    const std::array<std::uint8_t, 3> report{0x02, 0x01, 0x30};
    EXPECT_EQ(f.kit.DongleOpen(), &f.inner);
    EXPECT_EQ(f.kit.DongleProductId(&f.inner), 0x0003);
    EXPECT_EQ(f.kit.DongleCount(), 1);
    EXPECT_EQ(f.kit.DongleWrite(&f.inner, 1, report.data(), 3), 3);
    EXPECT_EQ(f.kit.DongleRead(&f.inner, 1, buffer.data(), 8), 8);
    EXPECT_EQ(buffer[2], 0xAA) << "the reply reaches the caller's buffer";
    ASSERT_EQ(f.inner.writes.size(), 1u);
    EXPECT_EQ(f.inner.writes[0].bytes, std::vector<std::uint8_t>(report.begin(), report.end()));
}

TEST(TransferKit, ACallGivenUpOnFailsAndLeavesTheCallersBufferAlone)
{
    Fixture f;
    f.inner.reply = {0x03, 0x04, 0xAA};
    f.runner.giveUp = true;
    std::array<std::uint8_t, 8> buffer{};
    buffer.fill(0x55);
    wchar_t serial[kSerialBufferLength] = L"XYZ";
    EXPECT_EQ(f.kit.DongleRead(&f.inner, 1, buffer.data(), 8), 0) << "no reply, as for a dongle that is silent";
    EXPECT_EQ(f.kit.DongleCount(), 0);
    f.kit.DongleSerial(&f.inner, serial);
    EXPECT_EQ(serial[0], L'\0') << "no serial";
    f.runner.Release();  // the calls finish later, on their own copies
    EXPECT_EQ(f.inner.reads.size(), 1u) << "the read still ran";
    for (std::uint8_t byte : buffer) EXPECT_EQ(byte, 0x55) << "a late reply must not reach the caller";
}

struct OpeningKit : NullKit {
    DongleHandle DongleOpen() override { return this; }
};

TEST(TransferKit, AHandleOpenedForACallerWhoGaveUpIsClosedOnce)
{
    // The job opens the dongle after the runner gave up, or just before it did: either way the
    // handle is closed exactly once, on the runner.
    struct Case {
        const char* when;
        bool runsBeforeGivingUp;
    };
    for (const Case c : {Case{"opened after the caller gave up", false}, Case{"opened just before", true}}) {
        OpeningKit inner;
        HeldRunner runner{true, {}};
        int runs = 0;
        TransferKit kit{inner, [&](const std::function<void()>& work) {
                            ++runs;
                            if (c.runsBeforeGivingUp) work();
                            return runner(c.runsBeforeGivingUp ? [] {} : work);
                        }};
        EXPECT_EQ(kit.DongleOpen(), nullptr) << c.when;
        runner.Release();
        EXPECT_EQ(inner.closes, 1) << c.when << ": nobody else will ever close it";
        EXPECT_EQ(runs, c.runsBeforeGivingUp ? 2 : 1) << c.when << ": the close must run on the runner too";
    }
}

TEST(TransferKit, CallsOfLengthZeroGoToTheRunnerToo)
{
    // The runner's thread may be inside another call of the same kit: no call may bypass it.
    Fixture f;
    f.runner.giveUp = true;
    const std::uint8_t report[1] = {0x02};
    std::uint8_t buffer[1] = {0x55};
    EXPECT_EQ(f.kit.DongleWrite(&f.inner, 1, report, 0), 0);
    EXPECT_EQ(f.kit.DongleRead(&f.inner, 1, buffer, 0), 0);
    EXPECT_TRUE(f.inner.writes.empty() && f.inner.reads.empty()) << "a call of length 0 ran outside the runner";
    f.runner.Release();
    EXPECT_EQ(f.inner.writes.size(), 1u);
    EXPECT_EQ(f.inner.reads.size(), 1u);
    EXPECT_EQ(buffer[0], 0x55);
}

// A kit library may read the report whatever its length: the pointer it gets for a caller's
// report is never null, also for a report of length 0.
TEST(TransferKit, AReportOfLengthZeroReachesTheKitAsAValidPointer)
{
    struct PointerKit : NullKit {
        std::vector<const std::uint8_t*> reports;
        int DongleWrite(DongleHandle, int, const std::uint8_t* report, int) override
        {
            reports.push_back(report);
            return 0;
        }
    } inner;
    TransferKit kit{inner, [](const std::function<void()>& work) {
                        work();
                        return true;
                    }};
    const std::uint8_t report[1] = {0x02};
    EXPECT_EQ(kit.DongleWrite(&inner, 1, report, 0), 0);
    EXPECT_EQ(kit.DongleWrite(&inner, 1, nullptr, 0), 0);
    ASSERT_EQ(inner.reports.size(), 2u);
    EXPECT_NE(inner.reports[0], nullptr) << "a report of length 0 reached the kit as a null pointer";
    EXPECT_EQ(inner.reports[1], nullptr) << "a null report stays null";
}

TEST(TransferWorker, RunsJobsInOrderAndFinishesQueuedOnesBeforeItEnds)
{
    std::vector<int> order;
    {
        TransferWorker worker;
        for (int i = 0; i < 5; ++i) worker.Post([&order, i] { order.push_back(i); }, nullptr);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(TransferWorker, FinishWaitsForQueuedJobsButNotForAHungOne)
{
    using namespace std::chrono_literals;
    {
        TransferWorker worker;
        int ran = 0;
        for (int i = 0; i < 3; ++i) worker.Post([&ran] { ++ran; }, nullptr);
        EXPECT_TRUE(worker.Finish(5s)) << "three quick jobs did not finish";
        EXPECT_EQ(ran, 3);
    }

    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    TransferWorker worker;
    worker.Post([&] {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return release; });  // a kit call that does not return
    }, nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(worker.Finish(100ms)) << "a hung job must not pass as finished";
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "Finish waited past its limit";
    {
        const std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();  // so that the test itself can end
}

}  // namespace
}  // namespace pendrel::test
