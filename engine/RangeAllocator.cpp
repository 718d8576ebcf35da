/*
 * Hands out ranges first fit: gaps are not stored but read off between neighbouring live ranges
 * while walking the handles in order of begin. A handle is an index into the entries, so the
 * sorted list can shift and Repack can move ranges without changing it.
 */
#include "engine/RangeAllocator.h"

#include <algorithm>

RangeAllocator::Handle RangeAllocator::Allocate(uint32_t size) {
    if (size == 0) return NONE;
    // The gap before each live range, then the one after the last.
    uint32_t at = 0;
    size_t index = 0;
    for (; index < order_.size(); ++index) {
        const uint32_t begin = entries_[order_[index]].begin;
        // With live ranges 0 to 10 and 14 to 20, a request for 4 finds 14 - 10 = 4 here and goes
        // in at index 1.
        if (begin - at >= size) break;
        at = End(order_[index]);
    }
    if (index == order_.size() && (at > capacity_ || capacity_ - at < size)) return NONE;
    Handle h;
    if (!spare_.empty()) {
        h = spare_.back();
        spare_.pop_back();
    } else {
        h = Handle(entries_.size());
        entries_.emplace_back();
    }
    entries_[h] = {at, size};
    order_.insert(order_.begin() + std::ptrdiff_t(index), h);
    used_ += size;
    return h;
}

void RangeAllocator::Free(Handle handle) {
    auto it = std::lower_bound(order_.begin(), order_.end(), entries_[handle].begin,
                               [&](Handle h, uint32_t begin) { return entries_[h].begin < begin; });
    // A freed entry has begin 0, so freeing it again before reuse finds another handle or the end
    // and changes nothing.
    if (it == order_.end() || *it != handle) return;  // not live
    order_.erase(it);
    used_ -= entries_[handle].size;
    entries_[handle] = {};
    spare_.push_back(handle);
}

std::vector<RangeAllocator::Move> RangeAllocator::Repack(uint32_t capacity) {
    std::vector<Move> moves;
    uint32_t at = 0;
    for (Handle h : order_) {
        Entry& e = entries_[h];
        moves.push_back({e.begin, at, e.size});
        e.begin = at;
        at += e.size;
    }
    capacity_ = std::max(capacity, at);
    return moves;
}
