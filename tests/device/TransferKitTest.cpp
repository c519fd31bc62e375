// The kit wrapper that runs every kit call through a front end's transfer runner: what the caller
// sees when the runner runs a call, and when it gives up on one that goes on running later.

#include <gtest/gtest.h>

#include <array>
#include <functional>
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

TEST(TransferKit, AHandleOpenedForACallerWhoGaveUpIsClosed)
{
    struct OpeningKit : NullKit {
        DongleHandle DongleOpen() override { return this; }
    };
    OpeningKit inner;
    HeldRunner runner{true, {}};
    TransferKit kit{inner, [&runner](const std::function<void()>& work) { return runner(work); }};
    EXPECT_EQ(kit.DongleOpen(), nullptr);
    runner.Release();
    EXPECT_EQ(inner.closes, 1) << "nobody else will ever close it";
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

}  // namespace
}  // namespace pendrel::test
