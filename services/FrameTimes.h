#pragma once
#include <cstddef>
#include <vector>

// The last few hundred frame times, for the overlay's median and 99th percentile.
class FrameTimes {
public:
    explicit FrameTimes(size_t capacity = 240) : capacity_(capacity) {}
    void Add(double ms);
    // q in [0, 1]; nearest-rank over the kept frames, 0 with none.
    double Quantile(double q) const;
    size_t count() const { return times_.size(); }

private:
    size_t capacity_;
    size_t next_ = 0;
    std::vector<double> times_;
};
