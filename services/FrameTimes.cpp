/*
 * Keeps the newest times in a ring and takes quantiles from a copy, since nth_element reorders
 * what it is given.
 */
#include "services/FrameTimes.h"

#include <algorithm>
#include <cmath>

void FrameTimes::Add(double ms) {
    if (times_.size() < capacity_) {
        times_.push_back(ms);
    } else {
        times_[next_] = ms;
        next_ = (next_ + 1) % capacity_;
    }
}

double FrameTimes::Quantile(double q) const {
    if (times_.empty()) return 0;
    std::vector<double> sorted = times_;
    // With 240 times, q = 0.99 gives ceil(237.6) = 238, so index 237.
    size_t rank = size_t(std::ceil(std::clamp(q, 0.0, 1.0) * double(sorted.size())));
    size_t index = rank == 0 ? 0 : rank - 1;
    std::nth_element(sorted.begin(), sorted.begin() + long(index), sorted.end());
    return sorted[index];
}
