#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A small pool of worker threads for world work; the engine owns the one
// pool (Engine::Workers). Jobs run in the order posted, each on whichever
// worker is free, low ones (PostLow) only when no other job waits; callers
// see results through state of their own. With no threads the jobs wait
// until the main thread runs them inline (RunInline), so builds without
// threads do the same work within a time budget.
//
// The thread rules, for every job (column generation, column batches, chunk
// meshing, far terrain):
// - Only the main thread touches scene objects, the map, its chunks and
//   light stores, and posts, runs inline or drains.
// - A job owns what it reads or reads what nobody changes while it runs: its
//   input goes out by value (a fresh cell store, a ColumnBatch's copied
//   neighbourhood, ChunkBuilder::Snapshot's copied cells) with the block
//   set, which stays fixed while a world is loaded. It writes only its own
//   result, then sets its done flag (release).
// - The main thread takes results in at fixed points and in a fixed order
//   (WorldGenerator commits columns in the order taken on; ChunkMeshes
//   installs meshes each frame), reading the done flag (acquire), so the
//   world never depends on the thread count or timing.
// - Whoever posts drains before what its jobs read goes (Drain in OnDestroy).
class WorkerPool {
public:
    using Clock = std::chrono::steady_clock;
    // A span of the pool's clock from seconds, for the budgets posters keep.
    static Clock::duration Seconds(double seconds) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }

    explicit WorkerPool(int threads);
    ~WorkerPool();  // drops queued jobs, waits for running ones
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Post(std::function<void()> job);
    // Ahead of every queued job: work someone waits for this frame.
    void PostFirst(std::function<void()> job);
    // Behind every job posted the other ways, even later ones: work nobody
    // waits for (far terrain, freeing). Low jobs run in the order posted.
    void PostLow(std::function<void()> job);
    // Only without threads: runs queued jobs on the caller until the queue is
    // empty or `deadline` has passed (at least one job if any is queued).
    // Returns how many ran.
    int RunInline(Clock::time_point deadline);
    // Drops the queued jobs and waits for the running ones: afterwards no job
    // posted before runs. The threads stay for later work.
    void Drain();

    int threads() const { return int(workers_.size()); }
    // Hardware threads less one for the main thread, at least one.
    static int DefaultThreads();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;  // a running job ended
    int running_ = 0;
    std::deque<std::function<void()>> queue_;
    std::deque<std::function<void()>> low_;
    // The next job to run, low ones last; the queues must not both be empty.
    std::function<void()> TakeNext();
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};
