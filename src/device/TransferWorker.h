#pragma once
// One thread that runs dongle transfers for a front end whose own thread must keep its event loop:
// jobs run one at a time, in the order they were posted, so the kit is never called from two
// threads at once and a job that its caller stopped waiting for still finishes before the next.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace pendrel {

class TransferWorker {
public:
    TransferWorker() = default;
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;
    // Runs every job still queued, then ends the thread (unless Finish already ended it).
    ~TransferWorker();

    // Queues `work`; `finished` runs on the worker right after it (to wake the waiting thread).
    // The thread starts with the first job.
    void Post(std::function<void()> work, std::function<void()> finished);

    // True while a job is queued or running.
    [[nodiscard]] bool Busy() const;

    // For the end of the program: waits at most `limit` for the queued jobs, then ends the
    // thread. False when a job still runs at the limit (a kit call that never returns): the
    // caller should then end the process rather than wait for the thread, as the destructor would.
    [[nodiscard]] bool Finish(std::chrono::milliseconds limit);

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;  // the queue ran empty
    std::deque<std::pair<std::function<void()>, std::function<void()>>> jobs_;
    bool running_ = false;  // a job is running
    bool stopping_ = false;
    std::thread thread_;
};

// How long the program waits, once its window is gone, for a dongle call still running before it
// takes that call as hung and ends anyway: a call ends within the kit's 1000 ms read time-out.
inline constexpr std::chrono::milliseconds kTransferFinishLimit{1500};

// How long a window that the user closes waits for a dongle call still running, and the dongle's
// close behind it: longer than the kit's 1000 ms read time-out, so only a call that hangs is left
// behind. Both dialogs keep this bound.
inline constexpr std::chrono::milliseconds kCloseWaitLimit{2000};

}  // namespace pendrel
