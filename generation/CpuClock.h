#pragma once
#include <ctime>

// CPU time of the calling thread, in seconds: what the load costs on one core,
// independent of frame pacing or other processes.
inline double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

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
