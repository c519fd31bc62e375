#pragma once
// The dongle's calls for the Win32 window: the core's transfer worker runs them one after another,
// and each submitted call gets an event that its message loop can wait on together with the
// window's messages. A call that the window gave up on still runs to its end, and the next one
// waits for it.

#include <chrono>
#include <functional>
#include <memory>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "device/TransferWorker.h"

namespace pendrel::win32 {

class TransferThread {
public:
    // One submitted call; its event is signalled when the call has run.
    class Job {
    public:
        Job() : done_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
        ~Job()
        {
            if (done_) ::CloseHandle(done_);
        }
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        HANDLE done() const { return done_; }

    private:
        HANDLE done_;
    };

    // Queues a copy of `work`.
    std::shared_ptr<Job> Submit(const std::function<void()>& work)
    {
        auto job = std::make_shared<Job>();
        worker_.Post(work, [job] { ::SetEvent(job->done()); });
        return job;
    }

    // For the end of the program; see TransferWorker::Finish.
    [[nodiscard]] bool Finish(std::chrono::milliseconds limit) { return worker_.Finish(limit); }

private:
    TransferWorker worker_;  // waits for the calls still queued when the window goes
};

}  // namespace pendrel::win32
