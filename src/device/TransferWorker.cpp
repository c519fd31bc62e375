/*
 * Runs posted jobs on one thread that sleeps on wake_ until there is work or a stop. The queue and
 * both flags are guarded by mutex_, which is released while a job or its finished callback runs.
 * Stopping does not discard jobs: the loop ends only once the queue is empty.
 */
#include "device/TransferWorker.h"

namespace pendrel {

TransferWorker::~TransferWorker()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void TransferWorker::Post(std::function<void()> work, std::function<void()> finished)
{
    {
        const std::lock_guard lock(mutex_);
        jobs_.emplace_back(std::move(work), std::move(finished));
        // Started under the lock, so two first posts cannot both start a thread.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
}

bool TransferWorker::Busy() const
{
    const std::lock_guard lock(mutex_);
    return running_ || !jobs_.empty();
}

bool TransferWorker::Finish(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
    if (!idle_.wait_for(lock, limit, [this] { return !running_ && jobs_.empty(); })) return false;
    lock.unlock();
    if (thread_.joinable()) thread_.join();
    return true;
}

void TransferWorker::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing left to run
        auto [work, finished] = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        lock.unlock();
        if (work) work();
        lock.lock();
        running_ = false;
        lock.unlock();
        // Told after Busy() turns false, so the waiting thread sees an idle worker once woken.
        if (finished) finished();
        lock.lock();
        // Signalled under the lock, so Finish cannot miss it between testing its condition and
        // sleeping.
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace pendrel
