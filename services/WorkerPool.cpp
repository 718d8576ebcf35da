/*
 * Runs posted jobs on worker threads, or on the caller when there are none. Posting queues a job
 * under the mutex and wakes one worker, which takes it under the same mutex but runs it unlocked,
 * so other workers and posters carry on meanwhile. The running count lets Drain wait for jobs that
 * have already left the queues.
 */
#include "services/WorkerPool.h"

#include <algorithm>

#ifdef __linux__
#include <sched.h>
#endif

namespace {
// A browser build without threads runs every job inline.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool THREADS_AVAILABLE = false;
#else
constexpr bool THREADS_AVAILABLE = true;
#endif
}  // namespace

WorkerPool::WorkerPool(int threads) {
    if (!THREADS_AVAILABLE) threads = 0;
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a worker cannot miss it between testing its wait condition and
        // going to sleep.
        stopping_ = true;
        queue_.clear();
        low_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void WorkerPool::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    if (!workers_.empty()) wake_.notify_one();
}

void WorkerPool::PostFirst(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_front(std::move(job));
    }
    if (!workers_.empty()) wake_.notify_one();
}

void WorkerPool::PostLow(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        low_.push_back(std::move(job));
    }
    if (!workers_.empty()) wake_.notify_one();
}

std::function<void()> WorkerPool::TakeNext() {
    std::deque<std::function<void()>>& from = queue_.empty() ? low_ : queue_;
    std::function<void()> job = std::move(from.front());
    from.pop_front();
    return job;
}

int WorkerPool::RunInline(Clock::time_point deadline) {
    if (!workers_.empty()) return 0;
    int ran = 0;
    // The lock is not needed without workers. Testing `ran == 0` first lets one job through even
    // when the deadline has already passed, so work still advances.
    while ((!queue_.empty() || !low_.empty()) && (ran == 0 || Clock::now() < deadline)) {
        std::function<void()> job = TakeNext();
        job();
        ++ran;
    }
    return ran;
}

void WorkerPool::Drain() {
    std::unique_lock lock(mutex_);
    queue_.clear();
    low_.clear();
    idle_.wait(lock, [this] { return running_ == 0; });
}

int WorkerPool::DefaultThreads() {
    if (!THREADS_AVAILABLE) return 0;
    int hardware = int(std::thread::hardware_concurrency());
#ifdef __linux__
    // The cores this process may run on (taskset, containers), not the machine's.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) hardware = CPU_COUNT(&set);
#endif
    // Four usable cores give three workers; a count of 0, meaning unknown, still gives one.
    return std::max(1, hardware - 1);
}

void WorkerPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty() || !low_.empty(); });
            if (stopping_) return;
            job = TakeNext();
            // Counted in the same locked step that takes the job, so Drain never finds it neither
            // queued nor running.
            ++running_;
        }
        job();
        job = nullptr;  // what it captured goes before Drain returns
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        idle_.notify_all();
    }
}
