// Ranges handed out of one buffer's space: what the allocator says must be
// what a unit-by-unit owner map says, over random allocations, frees,
// repacks and growth, with the data a caller copies following the moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "engine/RangeAllocator.h"

namespace {

// Every unit's owner (-1: free), the plain way.
struct OwnerMap {
    // Indexed by unit offset; the length is the capacity.
    std::vector<int> owner;
    // The first run of `size` free units, or -1.
    int FirstFit(uint32_t size) const {
        uint32_t run = 0;
        for (size_t i = 0; i < owner.size(); ++i) {
            // Length of the free stretch that ends at unit i; an owned unit resets it.
            run = owner[i] < 0 ? run + 1 : 0;
            // Here i is the last unit of the fit: with units 3 to 5 free and size 3, run reaches 3
            // at i = 5 and the result is 3. Without the size check, a request for 0 would match at
            // the first owned unit, where run is 0.
            if (size > 0 && run == size) return int(i + 1 - size);
        }
        return -1;
    }
};

using Handle = RangeAllocator::Handle;

TEST(RangeAllocator, EdgeCases) {
    struct Case {
        const char* what;
        uint32_t capacity;
        std::vector<uint32_t> sizes;  // allocated in turn
        std::vector<size_t> freed;    // then freed, by allocation index
        uint32_t next;                // then this is asked for
        int expectBegin;              // -1: refused
    };
    // The sizes are placed from offset 0 up. In the merge case {2, 2, 2, 6} fills all 12 units and
    // freeing the first two opens units 0 to 3, so a request for 4 succeeds only if the two holes
    // have become one.
    const Case cases[] = {
        {"nothing asked", 8, {}, {}, 0, -1},
        {"the whole space", 8, {}, {}, 8, 0},
        {"past the space", 8, {}, {}, 9, -1},
        {"full", 8, {8}, {}, 1, -1},
        {"the tail after ranges", 10, {3, 3}, {}, 4, 6},
        {"an exact hole", 10, {3, 3, 4}, {1}, 3, 3},
        {"a hole too small: after the ranges", 12, {3, 3, 4}, {1}, 2, 3},
        {"a hole too small, no tail", 10, {3, 3, 4}, {1}, 4, -1},
        {"the first of two holes", 12, {2, 2, 2, 2}, {0, 2}, 2, 0},
        {"two holes that merged", 12, {2, 2, 2, 6}, {0, 1}, 4, 0},
        {"the last freed: the tail grows back", 10, {3, 7}, {1}, 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RangeAllocator a(c.capacity);
        std::vector<Handle> handles;
        for (uint32_t s : c.sizes) {
            handles.push_back(a.Allocate(s));
            // A refused set-up allocation would make the rest of the case meaningless, so it ends
            // the test.
            ASSERT_NE(handles.back(), RangeAllocator::NONE);
        }
        for (size_t i : c.freed) a.Free(handles[i]);
        const Handle h = a.Allocate(c.next);
        if (c.expectBegin < 0) {
            EXPECT_EQ(h, RangeAllocator::NONE);
        } else {
            ASSERT_NE(h, RangeAllocator::NONE);
            EXPECT_EQ(a.Begin(h), uint32_t(c.expectBegin));
            EXPECT_EQ(a.Size(h), c.next);
        }
    }
}

TEST(RangeAllocator, FreeingTwiceFreesOnce) {
    RangeAllocator a(8);
    const Handle first = a.Allocate(4), second = a.Allocate(2);
    a.Free(first);
    a.Free(first);
    EXPECT_EQ(a.used(), 2u);
    EXPECT_EQ(a.Begin(second), 4u);
    // top is the end of the highest live range, not the sum of sizes: `second` covers units 4 and
    // 5, so top is 6 while only 2 units are used.
    EXPECT_EQ(a.top(), 6u);
    EXPECT_EQ(a.Begin(a.Allocate(4)), 0u);
}

TEST(RangeAllocator, MatchesAnOwnerMapThroughRandomUse) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto below = [&](uint32_t n) {
            return std::uniform_int_distribution<uint32_t>(0, n - 1)(random);
        };
        // Between 16 and 215 units to begin with.
        uint32_t capacity = 16 + below(200);
        RangeAllocator a(capacity);
        OwnerMap ref{std::vector<int>(capacity, -1)};
        std::map<Handle, int> live;  // handle -> id written into its units
        int nextId = 0;
        // Data a caller keeps in the space: each live range holds its id.
        std::vector<int> data(capacity, -1);
        // Compares each live range unit by unit with the owner map and the caller's data, then the
        // totals. Freed units may hold old ids in data; they are not looked at here.
        auto check = [&] {
            uint32_t used = 0, top = 0;
            for (auto [h, id] : live) {
                used += a.Size(h);
                top = std::max(top, a.Begin(h) + a.Size(h));
                for (uint32_t u = a.Begin(h); u < a.Begin(h) + a.Size(h); ++u) {
                    ASSERT_LT(u, a.capacity());
                    ASSERT_EQ(ref.owner[u], id) << "unit " << u;
                    ASSERT_EQ(data[u], id) << "unit " << u;
                }
            }
            EXPECT_EQ(a.used(), used);
            EXPECT_EQ(a.top(), top);
            EXPECT_EQ(a.liveCount(), live.size());
        };
        for (int step = 0; step < 400; ++step) {
            // Of ten values, 0 to 4 allocate, 5 to 8 free, and 9 repacks. A free with nothing live
            // repacks as well.
            const uint32_t op = below(10);
            if (op < 5) {
                const uint32_t size = 1 + below(capacity / 4);
                // Asked before the allocator acts, so the map still shows the same free space. The
                // allocator must choose the lowest fit, not just some valid one.
                const int want = ref.FirstFit(size);
                const Handle h = a.Allocate(size);
                if (want < 0) {
                    ASSERT_EQ(h, RangeAllocator::NONE) << "size " << size;
                    continue;
                }
                ASSERT_NE(h, RangeAllocator::NONE) << "size " << size;
                ASSERT_EQ(a.Begin(h), uint32_t(want));
                // Ids are not reused, so stale data from a freed range cannot pass for that of a
                // new one.
                const int id = nextId++;
                live[h] = id;
                for (uint32_t u = a.Begin(h); u < a.Begin(h) + size; ++u)
                    ref.owner[u] = data[u] = id;
            } else if (op < 9 && !live.empty()) {
                auto it = std::next(live.begin(), std::ptrdiff_t(below(uint32_t(live.size()))));
                // The map is cleared before Free because the range's place and size are read
                // through the handle.
                for (uint32_t u = a.Begin(it->first); u < a.Begin(it->first) + a.Size(it->first);
                     ++u)
                    ref.owner[u] = -1;
                a.Free(it->first);
                live.erase(it);
            } else {
                // Pack into the same space, a larger one (growth) or the least that holds it.
                const uint32_t kind = below(3);
                const uint32_t newCapacity =
                    kind == 0 ? capacity : (kind == 1 ? capacity + 1 + below(100) : a.used());
                // The order has to be taken before Repack, which changes what Begin returns.
                std::vector<std::pair<uint32_t, Handle>> order;
                for (auto [h, id] : live) order.push_back({a.Begin(h), h});
                std::sort(order.begin(), order.end());
                const auto moves = a.Repack(newCapacity);
                capacity = a.capacity();
                EXPECT_EQ(capacity, std::max(newCapacity, a.used()));
                // Into a fresh buffer, as a GPU copy would.
                std::vector<int> fresh(capacity, -1);
                // `from` is an offset in the old buffer and `to` one in the new. Separate buffers
                // mean that no copy can overwrite data still to be moved.
                for (const auto& m : moves)
                    std::copy_n(data.begin() + m.from, m.size, fresh.begin() + m.to);
                data.swap(fresh);
                ref.owner.assign(capacity, -1);
                uint32_t at = 0;
                // Ranges of size 3 at 2 and size 4 at 9 must now begin at 0 and 3.
                for (auto [begin, h] : order) {
                    EXPECT_EQ(a.Begin(h), at) << "live ranges back to back in their order";
                    for (uint32_t u = at; u < at + a.Size(h); ++u) ref.owner[u] = live[h];
                    at += a.Size(h);
                }
                // A range that keeps its offset needs a move too, since the fresh buffer starts
                // without its data.
                EXPECT_EQ(moves.size(), live.size());
            }
            check();
            // A failed ASSERT inside a lambda leaves only the lambda, so the test has to stop
            // itself here.
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
