#pragma once
#include <ctime>

// CPU time of the calling thread, in seconds: what the load costs on one core,
// independent of frame pacing or other processes.
inline double CpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}
#ifdef __EMSCRIPTEN__
// A page has no CPU clocks; the wall time of its one thread stands in.
inline double ThreadCpuSeconds() { return CpuSeconds(CLOCK_MONOTONIC); }
inline double ProcessCpuSeconds() { return CpuSeconds(CLOCK_MONOTONIC); }
#else
inline double ThreadCpuSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }
// CPU time of the whole process (all threads), in seconds.
inline double ProcessCpuSeconds() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }
#endif

// Adds the CPU time of its scope to `total`.
class CpuScope {
public:
    explicit CpuScope(double& total) : total_(total), start_(ThreadCpuSeconds()) {}
    ~CpuScope() { total_ += ThreadCpuSeconds() - start_; }
    CpuScope(const CpuScope&) = delete;
    CpuScope& operator=(const CpuScope&) = delete;

private:
    double& total_;
    double start_;
};
