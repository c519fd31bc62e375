#pragma once
// The time the simulated dongle spends: latency per report and read time-outs. Tests and
// benchmarks use ManualSimClock, which only adds up the waits, so nothing really sleeps.

#include <chrono>
#include <thread>

namespace pendrel {

class SimClock {
public:
    virtual ~SimClock() = default;
    virtual void Wait(std::chrono::milliseconds duration) = 0;
};

class SleepingSimClock final : public SimClock {
public:
    void Wait(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

class ManualSimClock final : public SimClock {
public:
    void Wait(std::chrono::milliseconds duration) override { elapsed_ += duration; }
    [[nodiscard]] std::chrono::milliseconds Elapsed() const { return elapsed_; }

private:
    std::chrono::milliseconds elapsed_{0};
};

}  // namespace pendrel
