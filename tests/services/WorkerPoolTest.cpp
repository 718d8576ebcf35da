// The pool's Drain, which a world streamer calls as it goes: queued work is
// dropped, running work is waited for, and the pool keeps working after.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "services/WorkerPool.h"

namespace {

using namespace std::chrono_literals;

TEST(WorkerPoolDrain, DropsQueuedJobsAndTheInlinePoolRunsLaterOnes) {
    WorkerPool pool(0);
    int ran = 0;
    for (int i = 0; i < 3; ++i) pool.Post([&] { ++ran; });
    pool.Drain();
    EXPECT_EQ(pool.RunInline(WorkerPool::Clock::now() + 1s), 0);
    pool.Post([&] { ++ran; });
    EXPECT_EQ(pool.RunInline(WorkerPool::Clock::now() + 1s), 1);
    EXPECT_EQ(ran, 1);
}

TEST(WorkerPoolDrain, WaitsForTheRunningJobAndKeepsItsThreads) {
    WorkerPool pool(1);
    std::atomic<bool> started{false}, finished{false}, later{false};
    pool.Post([&] {
        started = true;
        std::this_thread::sleep_for(30ms);  // Drain must not return before this ends
        finished = true;
    });
    while (!started) std::this_thread::yield();
    pool.Drain();
    EXPECT_TRUE(finished);

    pool.Post([&] { later = true; });
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!later && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    EXPECT_TRUE(later) << "the worker still takes jobs after a drain";
}

}  // namespace
