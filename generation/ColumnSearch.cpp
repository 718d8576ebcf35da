#include "generation/ColumnSearch.h"

#include <algorithm>
#include <cstdlib>

void ColumnSearch::Lay(int radius) {
    radius_ = radius;
    cursor_ = 0;
    offsets_.clear();
    for (int dz = -radius; dz <= radius; ++dz)
        for (int dx = -radius; dx <= radius; ++dx) {
            const bool near = std::abs(dx) <= 1 && std::abs(dz) <= 1;
            if (dx * dx + dz * dz > radius * radius && !near) continue;
            offsets_.push_back({dx, dz});
        }
    // Generated in scan order (z, then x), so a stable sort by distance
    // leaves ties in scan order.
    std::stable_sort(offsets_.begin(), offsets_.end(), [](const auto& a, const auto& b) {
        return a.first * a.first + a.second * a.second < b.first * b.first + b.second * b.second;
    });
}
