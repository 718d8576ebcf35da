// The pool's Drain, which a world streamer calls as it goes: queued work is
// dropped, running work is waited for, and the pool keeps working after. And
// the order jobs run in: first ones first, low ones last.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "services/WorkerPool.h"

namespace {

using namespace std::chrono_literals;

TEST(WorkerPoolDrain, DropsQueuedJobsAndTheInlinePoolRunsLaterOnes) {
    WorkerPool pool(0);
    int ran = 0;
    for (int i = 0; i < 3; ++i) pool.Post([&] { ++ran; });
    pool.PostLow([&] { ++ran; });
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

TEST(WorkerPoolOrder, FirstJobsLeadAndLowJobsWaitForEveryOther) {
    for (int threads : {0, 1}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        WorkerPool pool(threads);
        std::mutex mutex;
        std::string order;
        std::atomic<bool> release{false}, held{false};
        // A worker busy with a first job while the rest queue up behind it.
        pool.Post([&] {
            held = true;
            while (!release) std::this_thread::yield();
        });
        if (threads > 0)
            while (!held) std::this_thread::yield();
        auto job = [&](char name) {
            return [&, name] {
                std::lock_guard lock(mutex);
                order += name;
            };
        };
        pool.PostLow(job('a'));
        pool.Post(job('b'));
        pool.PostFirst(job('c'));
        pool.PostLow(job('d'));
        pool.Post(job('e'));
        release = true;
        if (threads == 0) pool.RunInline(WorkerPool::Clock::now() + 10s);
        const auto until = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            std::lock_guard lock(mutex);
            if (order.size() == 5 || std::chrono::steady_clock::now() > until) break;
        }
        std::lock_guard lock(mutex);
        EXPECT_EQ(order, "cbead");
    }
}

}  // namespace
