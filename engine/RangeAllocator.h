#pragma once
// Ranges of a space of `capacity` units handed out and given back, as a
// backend packs many small meshes into one buffer: first fit, so that the
// live ranges stay near the front; Repack moves them all to the front (into
// the same space or a larger one) and says what moved where, for the
// caller to copy. Handles stay valid across a repack. Linear in the live
// ranges: made for a few dozen to a few hundred.
#include <cstddef>
#include <cstdint>
#include <vector>

class RangeAllocator {
public:
    using Handle = uint32_t;
    static constexpr Handle NONE = ~Handle(0);
    struct Move {
        uint32_t from = 0, to = 0, size = 0;
    };

    explicit RangeAllocator(uint32_t capacity = 0) : capacity_(capacity) {}

    // A range of `size` (> 0) units in the first gap that holds it; NONE
    // when no gap does (the caller repacks or grows).
    Handle Allocate(uint32_t size);
    void Free(Handle handle);
    uint32_t Begin(Handle handle) const { return entries_[handle].begin; }
    uint32_t Size(Handle handle) const { return entries_[handle].size; }

    // Live ranges back to back from 0 in their present order, in a space of
    // `capacity` (at least used()): the old and new place of every live
    // range, lowest first, so that a caller moving into a new buffer copies all.
    std::vector<Move> Repack(uint32_t capacity);

    uint32_t capacity() const { return capacity_; }
    uint32_t used() const { return used_; }  // units in live ranges
    // One past the last live unit: what lies below it and is not used is holes.
    uint32_t top() const { return order_.empty() ? 0 : End(order_.back()); }
    size_t liveCount() const { return order_.size(); }

private:
    struct Entry {
        uint32_t begin = 0, size = 0;
    };
    uint32_t End(Handle h) const { return entries_[h].begin + entries_[h].size; }
    std::vector<Entry> entries_;
    std::vector<Handle> order_;  // live handles by begin
    std::vector<Handle> spare_;  // freed handles for reuse
    uint32_t capacity_ = 0, used_ = 0;
};
