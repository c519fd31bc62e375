#pragma once
// The one thread on which the dongle's calls run, one after another in the order they came, so
// the kit is never called from two threads at once. A call that the window gave up on still
// runs to its end, and the next one waits for it.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace pendrel::win32 {

class TransferThread {
public:
    // One submitted call; its event is signalled when the call has run.
    class Job {
    public:
        explicit Job(std::function<void()> work);
        ~Job();
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        HANDLE done() const { return done_; }

    private:
        friend class TransferThread;
        std::function<void()> work_;
        HANDLE done_;
    };

    TransferThread();
    // Waits for the calls still queued: a dongle is never left in the middle of a report.
    ~TransferThread();
    TransferThread(const TransferThread&) = delete;
    TransferThread& operator=(const TransferThread&) = delete;

    // Queues a copy of `work`.
    std::shared_ptr<Job> Submit(const std::function<void()>& work);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace pendrel::win32
