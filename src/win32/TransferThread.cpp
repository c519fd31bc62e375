/*
 * One worker thread runs the submitted calls in the order they arrive. Submit queues a Job under
 * the mutex and wakes Run, which takes one at a time and sets its event afterwards.
 */
#include "win32/TransferThread.h"

namespace pendrel::win32 {

// A manual-reset event that starts unset: once set it stays set, so a wait that begins after the
// work has ended still returns at once.
TransferThread::Job::Job(std::function<void()> work)
    : work_(std::move(work)), done_(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

TransferThread::Job::~Job()
{
    if (done_) ::CloseHandle(done_);
}

TransferThread::TransferThread() : thread_([this] { Run(); }) {}

TransferThread::~TransferThread()
{
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex, so that Run cannot test the flag, miss the change and then sleep
        // through the notification. Calls still queued are run before join returns.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::shared_ptr<TransferThread::Job> TransferThread::Submit(const std::function<void()>& work)
{
    auto job = std::make_shared<Job>(work);
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

void TransferThread::Run()
{
    for (;;) {
        // Declared outside the lock's scope, so the work runs unlocked and Submit can queue more
        // meanwhile. This pointer also keeps the event open until it is set, even if the submitter
        // has dropped its own.
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left to run
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job->work_();
        ::SetEvent(job->done_);
    }
}

}  // namespace pendrel::win32
