#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// A bounded summary of a long series (frame times over a whole session) for
// its percentiles: every value while fewer than `capacity` have come, then a
// uniform random sample of all of them (reservoir sampling, seeded so that a
// report repeats). The count and the maximum are exact.
class Reservoir {
public:
    explicit Reservoir(size_t capacity = 8192) : capacity_(capacity) {}
    void Add(double value);
    // Nearest rank: the value at p * (n - 1), rounded; 0 with none.
    double Percentile(double p) const;
    double max() const { return max_; }
    int64_t count() const { return count_; }
    size_t kept() const { return values_.size(); }

private:
    size_t capacity_;
    int64_t count_ = 0;
    double max_ = 0;
    std::vector<double> values_;
    std::mt19937_64 random_{0x5eed};
};
