#pragma once
// Frames run as the game runs them at 60 Hz: each frame's main-thread CPU
// time is kept, then the thread sleeps to the next tick. Back-to-back frames
// read several times cheaper (warm caches, workers never idle), so the
// walking benchmarks pace theirs. The benchmark's time is the sum of the
// frames' CPU, so bench-ab compares main-thread cost, not the sleeps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "services/CpuClock.h"

class PacedFrames {
public:
    static constexpr double HZ = 60.0;

    void Start() {
        cpuMs_.clear();
        next_ = Clock::now();
    }
    template <class RunFrame>
    void Frame(RunFrame&& run) {
        const double c0 = ThreadCpuSeconds();
        run();
        cpuMs_.push_back((ThreadCpuSeconds() - c0) * 1000.0);
        next_ +=
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / HZ));
        const auto now = Clock::now();
        // A late frame starts the next one at once, as a swap interval of 1 would.
        if (next_ > now)
            std::this_thread::sleep_until(next_);
        else
            next_ = now;
    }
    // p50/p99/max of the frames' CPU in ms, and the iteration's manual time.
    void Report(benchmark::State& state) {
        if (cpuMs_.empty()) return;
        double total = 0;
        for (double ms : cpuMs_) total += ms;
        state.SetIterationTime(total / 1000.0);
        std::vector<double> sorted = cpuMs_;
        std::sort(sorted.begin(), sorted.end());
        auto at = [&](double q) { return sorted[size_t(q * double(sorted.size() - 1) + 0.5)]; };
        state.counters["p50_frame_ms"] = at(0.5);
        state.counters["p99_frame_ms"] = at(0.99);
        state.counters["max_frame_ms"] = sorted.back();
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point next_;
    std::vector<double> cpuMs_;
};
