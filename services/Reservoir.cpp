/*
 * Keeps a bounded random sample of a series and reads percentiles from a copy of it.
 */
#include "services/Reservoir.h"

#include <algorithm>

void Reservoir::Add(double value) {
    // The first value replaces the initial 0, so an all-negative series keeps its true maximum.
    max_ = count_ == 0 ? value : std::max(max_, value);
    ++count_;
    if (values_.size() < capacity_) {
        values_.push_back(value);
        return;
    }
    // Keep the new value with probability capacity / count.
    uint64_t slot = std::uniform_int_distribution<uint64_t>(0, uint64_t(count_ - 1))(random_);
    if (slot < capacity_) values_[slot] = value;
}

double Reservoir::Percentile(double p) const {
    if (values_.empty()) return 0;
    std::vector<double> sorted = values_;
    // Five values at p = 0.9 give 3.6 + 0.5, cut to index 4.
    size_t i = std::min(size_t(std::clamp(p, 0.0, 1.0) * double(sorted.size() - 1) + 0.5),
                        sorted.size() - 1);
    std::nth_element(sorted.begin(), sorted.begin() + long(i), sorted.end());
    return sorted[i];
}
