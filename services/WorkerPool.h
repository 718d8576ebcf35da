#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A small pool of worker threads for world work that reads nothing the main
// thread writes. Jobs run in the order posted, each on whichever worker is
// free; callers see results through state of their own. With no threads the
// jobs wait until the main thread runs them inline (RunInline), so builds
// without threads do the same work within a time budget.
class WorkerPool {
public:
    using Clock = std::chrono::steady_clock;

    explicit WorkerPool(int threads);
    ~WorkerPool();  // drops queued jobs, waits for running ones
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Post(std::function<void()> job);
    // Ahead of every queued job: work someone waits for this frame.
    void PostFirst(std::function<void()> job);
    // Only without threads: runs queued jobs on the caller until the queue is
    // empty or `deadline` has passed (at least one job if any is queued).
    // Returns how many ran.
    int RunInline(Clock::time_point deadline);

    int threads() const { return int(workers_.size()); }
    // Hardware threads less one for the main thread, at least one.
    static int DefaultThreads();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};
