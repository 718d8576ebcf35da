/*
 * Exercises containers that cover only the region in use, at positive and negative coordinates
 * alike. List2D and List3D own their items through unique_ptr inside a box that AddOrReplace and
 * GetInstance enlarge on demand, whereas Set and Get throw outside it and SafeGet returns null.
 * Map2D and Map3D store plain values in 16-wide chunks kept in such a layout: a write makes the
 * chunk it needs, and a read without one gives the map's default. The random test compares List3D
 * with a std::map that receives the same edits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "world/List2D.h"
#include "world/List3D.h"
#include "world/Map2D.h"
#include "world/Map3D.h"

namespace {
struct Item {
    int id = 0;
};
// The braces around id are needed because make_unique initialises with parentheses, which not
// every language standard accepts for an aggregate such as Item.
std::unique_ptr<Item> MakeItem(int id) { return std::make_unique<Item>(Item{id}); }
}  // namespace

TEST(List3D, EmptyGridHoldsNothingAnywhere) {
    List3D<Item> grid;
    // The origin is among the probes because a box of size zero contains no position, not even its
    // own corner.
    for (Vector3i p : {Vector3i(0, 0, 0), Vector3i(-1, 0, 0), Vector3i(5, 5, 5)}) {
        EXPECT_FALSE(grid.IsCorrectIndex(p)) << p.ToString();
        EXPECT_EQ(grid.SafeGet(p), nullptr) << p.ToString();
    }
    EXPECT_EQ(grid.GetSize(), Vector3i::zero);
}

TEST(List3D, BoxIsHalfOpen) {
    List3D<Item> grid(Vector3i(-2, 0, 1), Vector3i(3, 2, 4));
    // Each size is max minus min: 3 - (-2) = 5, 2 - 0 = 2 and 4 - 1 = 3.
    EXPECT_EQ(grid.GetSize(), Vector3i(5, 2, 3));
    EXPECT_TRUE(grid.IsCorrectIndex(grid.GetMin()));
    // The last position inside is (2, 1, 3), one below the maximum on each axis.
    EXPECT_TRUE(grid.IsCorrectIndex(grid.GetMax() - Vector3i::one));
    EXPECT_FALSE(grid.IsCorrectIndex(grid.GetMax()));
    EXPECT_FALSE(grid.IsCorrectIndex(grid.GetMin() - Vector3i(1, 0, 0)));
    // Here x and z are inside and only y equals its maximum; one axis out of range is enough to be
    // outside.
    EXPECT_FALSE(grid.IsCorrectIndex(Vector3i(0, 2, 2)));
    EXPECT_EQ(grid.SafeGet(0, 0, 1), nullptr);  // inside, but empty
}

TEST(List3D, FirstEntryGetsABoxOfItsOwnWhereverItIs) {
    // The box follows what is stored: it never reaches back to the origin.
    for (Vector3i pos : {Vector3i(10, 3, 10), Vector3i(-5, -1, -5), Vector3i(0, 0, 0),
                         Vector3i(62500, 4, -62500)}) {
        // A new grid for each position, so that the box under test comes from a first entry.
        // Stretched from the origin to the last position, it would need 62501 x 5 x 62501 cells.
        List3D<Item> grid;
        grid.AddOrReplace(MakeItem(1), pos);
        EXPECT_EQ(grid.GetMin(), pos) << pos.ToString();
        EXPECT_EQ(grid.GetMax(), pos + Vector3i::one) << pos.ToString();
        EXPECT_EQ(grid.Get(pos)->id, 1);
    }
}

TEST(List3D, GrowthTowardNegativeCoordinatesKeepsEveryEntry) {
    List3D<Item> grid;
    const Vector3i positions[] = {{2, 1, 3},  {0, 0, 0},    {-3, 2, -1},
                                  {1, -4, 5}, {-7, -7, -7}, {4, 0, -9}};
    int id = 0;
    for (Vector3i p : positions) {
        // Ids count from 1, so the entry at positions[k] carries k + 1, which the loop below
        // relies on.
        grid.AddOrReplace(MakeItem(++id), p);
        // Every earlier entry is still at its own position after each growth.
        for (int k = 0; k < id; ++k) {
            Item* item = grid.SafeGet(positions[k]);
            ASSERT_NE(item, nullptr) << positions[k].ToString() << " after " << p.ToString();
            EXPECT_EQ(item->id, k + 1);
        }
    }
    // Every entry inside, slack only past the sides the box grew on.
    EXPECT_LE(grid.GetMin().x, -7);
    EXPECT_LE(grid.GetMin().z, -9);
    // The largest stored x is 4 and the largest z is 5. As the upper bound is exclusive, it must
    // reach at least 5 and 6; slack may push it further.
    EXPECT_GE(grid.GetMax().x, 5);
    EXPECT_GE(grid.GetMax().z, 6);
}

TEST(List3D, AddOrReplaceInsideReplacesWithoutGrowing) {
    List3D<Item> grid;
    grid.AddOrReplace(MakeItem(1), Vector3i(3, 3, 3));
    grid.AddOrReplace(MakeItem(2), Vector3i(1, 1, 1));
    // Taken after both entries are in, so the comparison at the end sees only what the replacement
    // did.
    const Vector3i min = grid.GetMin(), max = grid.GetMax();
    EXPECT_EQ(grid.Get(1, 1, 1)->id, 2);
    grid.AddOrReplace(MakeItem(3), 1, 1, 1);
    EXPECT_EQ(grid.Get(1, 1, 1)->id, 3);
    EXPECT_EQ(grid.Get(3, 3, 3)->id, 1);
    EXPECT_EQ(grid.GetMin(), min);
    EXPECT_EQ(grid.GetMax(), max);
}

// A window of entries moving steadily away from the origin, the way the
// loaded columns follow a walking player: the box keeps to the window.
TEST(List3D, ABoxFollowingAMovingWindowStaysTheWindowsSize) {
    constexpr int WIDTH = 19, HEIGHT = 6, STEPS = 3000;
    struct Walk {
        // Step is how far the front moves each turn, and across is the direction in which a row of
        // WIDTH entries extends from it.
        Vector3i step, across;
    } walks[] = {
        {{1, 0, 0}, {0, 0, 1}}, {{0, 0, -1}, {1, 0, 0}}, {{-1, 0, 1}, {1, 0, 1}},  // diagonal
    };
    for (const Walk& w : walks) {
        List3D<Item> grid;
        // Remembers the positions of each row, oldest first, so that the row leaving the window
        // can be removed exactly.
        std::deque<std::vector<Vector3i>> rows;
        size_t largest = 0;
        Vector3i front;
        for (int s = 0; s < STEPS; ++s) {
            // The row at the front comes in, the one WIDTH steps back goes.
            front = Vector3i(w.step.x * s, 0, w.step.z * s);
            std::vector<Vector3i>& row = rows.emplace_back();
            for (int i = 0; i < WIDTH; ++i)
                for (int y = 0; y < HEIGHT; ++y) {
                    const Vector3i p = front + Vector3i(w.across.x * i, y, w.across.z * i);
                    // The new row is stored before the old one goes, so the grid briefly holds
                    // WIDTH + 1 rows.
                    grid.AddOrReplace(MakeItem(s), p);
                    row.push_back(p);
                }
            if (int(rows.size()) > WIDTH) {
                for (Vector3i p : rows.front()) grid.Remove(p);
                rows.pop_front();
            }
            const Vector3i size = grid.GetSize();
            // Multiplied as size_t, so that a box grown far too large shows up as a big number
            // instead of overflowing int. The limit below is 8 x 19 x 19 x 6 = 17328 cells; twenty
            // diagonal rows need a box of 38 x 38 x 6 = 8664 even without slack.
            largest = std::max(largest, size_t(size.x) * size_t(size.y) * size_t(size.z));
        }
        // The window with its slack, nowhere near the 3000-step trail.
        EXPECT_LE(largest, size_t(8 * WIDTH * WIDTH * HEIGHT)) << w.step.ToString();
        // The first row started at the origin and left the window long ago, so nothing may remain
        // there.
        EXPECT_EQ(grid.SafeGet(Vector3i::zero), nullptr);
        EXPECT_EQ(grid.Get(front)->id, STEPS - 1) << w.step.ToString();
    }
}

// Seeded random stores, removals and reads across places far apart, checked
// against a plain ordered map of what should be there.
TEST(List3D, RandomStoresAndRemovalsMatchAReferenceMap) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        // Of the ten op values, 0 to 4 store, 5 and 6 remove, 7 and 8 call GetInstance, and 9 only
        // reads.
        std::uniform_int_distribution<int> near(-6, 6), op(0, 9), centres(0, 3);
        // Clusters far out and near one another, as loaded chunks are.
        const Vector3i centre[] = {
            {62500, 0, -62500}, {62530, 3, -62480}, {62470, 0, -62500}, {62509, 2, -62540}};
        List3D<Item> grid;
        std::map<std::tuple<int, int, int>, int> want;
        for (int i = 0; i < 600; ++i) {
            const Vector3i p = centre[centres(rng)] + Vector3i(near(rng), near(rng), near(rng));
            const auto key = std::make_tuple(p.x, p.y, p.z);
            const int o = op(rng);
            if (o < 5) {
                grid.AddOrReplace(MakeItem(i), p);
                want[key] = i;
            } else if (o < 7) {
                // The position may hold nothing or lie outside the box; removal must then be
                // harmless, just as erasing a missing key is.
                grid.Remove(p);
                want.erase(key);
            } else if (o < 9) {
                Item* made = grid.GetInstance(p);
                // If the position was vacant, GetInstance has just created the item, so the
                // reference adopts its id. Otherwise the item must be the one stored earlier.
                if (!want.count(key)) want[key] = made->id;
                ASSERT_EQ(made->id, want[key]) << "seed " << seed << " at " << p.ToString();
            } else {
                Item* got = grid.SafeGet(p);
                ASSERT_EQ(got != nullptr, want.count(key) != 0) << "seed " << seed;
            }
        }
        for (const auto& [key, id] : want) {
            const Vector3i p(std::get<0>(key), std::get<1>(key), std::get<2>(key));
            ASSERT_NE(grid.SafeGet(p), nullptr) << "seed " << seed << " at " << p.ToString();
            EXPECT_EQ(grid.SafeGet(p)->id, id) << "seed " << seed << " at " << p.ToString();
        }
        // The loop above shows that nothing is missing; an equal count then shows that nothing
        // extra was left behind.
        int stored = 0;
        ForEachCell(grid, [&](Vector3i, const Item&) { ++stored; });
        EXPECT_EQ(stored, int(want.size())) << "seed " << seed;
    }
}

TEST(List3D, GetInstanceCreatesOnceAndThenReturnsTheSameObject) {
    List3D<Item> grid;
    Item* first = grid.GetInstance(-2, 1, 0);
    ASSERT_NE(first, nullptr);
    Vector3i min = grid.GetMin(), max = grid.GetMax();
    // The overload taking a vector must reach the same cell as the one taking three numbers, and
    // finding the item must leave the box alone.
    EXPECT_EQ(grid.GetInstance(Vector3i(-2, 1, 0)), first);
    EXPECT_EQ(grid.GetMin(), min);
    EXPECT_EQ(grid.GetMax(), max);
}

TEST(List3D, SetAndGetOutsideTheBoxThrowAndChangeNothing) {
    List3D<Item> grid;
    grid.AddOrReplace(MakeItem(1), Vector3i(1, 1, 1));
    // The box spans 1 up to but not including 2 on each axis, so x = 2 is already outside. Unlike
    // AddOrReplace, Set never grows the box.
    EXPECT_THROW(grid.Set(MakeItem(2), Vector3i(2, 0, 0)), std::out_of_range);
    EXPECT_THROW(grid.Set(MakeItem(2), -1, 0, 0), std::out_of_range);
    EXPECT_THROW(grid.Get(Vector3i(0, 2, 0)), std::out_of_range);
    EXPECT_EQ(grid.GetMin(), Vector3i(1, 1, 1));
    EXPECT_EQ(grid.GetMax(), Vector3i(2, 2, 2));
    EXPECT_EQ(grid.Get(1, 1, 1)->id, 1);
    EXPECT_EQ(grid.SafeGet(2, 0, 0), nullptr);
}

TEST(List2D, GrowsKeepsEntriesAndRejectsOutsideAccess) {
    List2D<Item> grid;
    EXPECT_FALSE(grid.IsCorrectIndex(0, 0));
    EXPECT_EQ(grid.SafeGet(0, 0), nullptr);
    const Vector2i positions[] = {{3, 2}, {-4, 1}, {0, -6}, {-1, -1}};
    int id = 0;
    for (Vector2i p : positions) grid.AddOrReplace(MakeItem(++id), p);
    for (int k = 0; k < id; ++k) EXPECT_EQ(grid.Get(positions[k])->id, k + 1);
    const Vector2i lo = grid.GetMin(), hi = grid.GetMax();
    EXPECT_TRUE(grid.IsCorrectIndex(lo));
    EXPECT_TRUE(grid.IsCorrectIndex(hi - Vector2i::one));
    EXPECT_FALSE(grid.IsCorrectIndex(hi.x, lo.y));  // upper bound exclusive
    EXPECT_FALSE(grid.IsCorrectIndex(lo.x - 1, lo.y));
    EXPECT_THROW(grid.Get(hi.x, 0), std::out_of_range);
    EXPECT_THROW(grid.Set(MakeItem(9), Vector2i(0, hi.y)), std::out_of_range);
    Item* made = grid.GetInstance(10, 10);
    EXPECT_EQ(grid.GetInstance(Vector2i(10, 10)), made);
    // The second position's entry must still be in place after the GetInstance call at (10, 10).
    EXPECT_EQ(grid.Get(-4, 1)->id, 2);
}

TEST(Map3D, FirstWriteMakesOneCellAtTheFloorDividedChunk) {
    Map3D<uint8_t> map;
    EXPECT_EQ(map.Get(0, 0, 0), 0);
    EXPECT_EQ(map.GetChunk(0, 0, 0), nullptr);
    // The value comes first, then the position. Floor division by 16 puts -1 in chunk -1 at local
    // 15; division rounding toward zero would have picked chunk 0.
    map.Set(7, -1, 0, -1);
    EXPECT_EQ(map.GetChunks().GetMin(), Vector3i(-1, 0, -1));
    EXPECT_EQ(map.GetChunks().GetMax(), Vector3i(0, 1, 0));  // that one cell only
    ASSERT_NE(map.GetChunk(-1, 0, -1), nullptr);
    EXPECT_EQ(map.GetChunk(-1, 0, -1)->Get(15, 0, 15), 7);
    EXPECT_EQ(map.Get(-1, 0, -1), 7);
    // Same chunk as the write but local x = 14, which was never written and so is still zero.
    EXPECT_EQ(map.Get(-2, 0, -1), 0);
    EXPECT_EQ(map.Get(Vector3i(-17, 0, -1)), 0);  // chunk (-2, 0, -1): not made
}

TEST(Map3D, ReadsNeverMakeCells) {
    Map3D<uint8_t> map(9);
    map.Set(1, 5, 5, 5);
    Vector3i min = map.GetChunks().GetMin(), max = map.GetChunks().GetMax();
    // No chunk covers this position, so the default given to the constructor comes back.
    EXPECT_EQ(map.Get(1000, -1000, 77), 9);
    EXPECT_EQ(map.Get(Vector3i(-33, 2, 0)), 9);
    EXPECT_EQ(map.GetChunk(60, 0, 0), nullptr);
    EXPECT_EQ(map.GetChunks().GetMin(), min);
    EXPECT_EQ(map.GetChunks().GetMax(), max);
}

TEST(Map3D, GetChunkInstanceMakesAZeroFilledCellOnce) {
    Map3D<uint8_t> map(4);
    Chunk3D<uint8_t>* cell = map.GetChunkInstance(2, 0, -3);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Get(0, 0, 0), 0);  // zero-filled, not the default
    // 32 / 16 = 2 and -48 / 16 = -3, so this reads the first cell of the chunk just made. Once a
    // chunk exists its zeros count, and the default of 4 no longer applies.
    EXPECT_EQ(map.Get(32, 0, -48), 0);
    EXPECT_EQ(map.GetChunkInstance(Vector3i(2, 0, -3)), cell);
    EXPECT_EQ(map.GetChunk(2, 0, -3), cell);
}

TEST(ChunkedCells, LocalAccessOutsideZeroToFifteenThrows) {
    Chunk3D<uint8_t> c3;
    Chunk2D<int16_t> c2;
    // One bad axis at a time, above and below the range: a chunk takes local coordinates and does
    // not wrap them round.
    for (Vector3i p : {Vector3i(16, 0, 0), Vector3i(0, -1, 0), Vector3i(0, 0, 99)}) {
        EXPECT_THROW(c3.Set(1, p), std::out_of_range) << p.ToString();
        EXPECT_THROW(c3.Get(p), std::out_of_range) << p.ToString();
    }
    EXPECT_THROW(c2.Set(1, 16, 0), std::out_of_range);
    EXPECT_THROW(c2.Get(0, -1), std::out_of_range);
    c3.Set(3, 15, 15, 15);
    EXPECT_EQ(c3.Get(Vector3i(15, 15, 15)), 3);
}

TEST(Map2D, SplitsColumnsByFloorDivision) {
    Map2D<int16_t> map;
    map.Set(42, 17, -3);
    ASSERT_NE(map.GetChunk(1, -1), nullptr);
    // 17 is chunk 1, local 1. -3 is chunk -1, local 13, since -16 + 13 = -3.
    EXPECT_EQ(map.GetChunk(1, -1)->Get(1, 13), 42);
    EXPECT_EQ(map.Get(17, -3), 42);
    EXPECT_EQ(map.Get(17, -4), 0);
    EXPECT_EQ(map.GetChunk(0, 0), nullptr);
    Map2D<int16_t> withDefault(-5);
    EXPECT_EQ(withDefault.Get(0, 0), -5);
    EXPECT_EQ(withDefault.GetChunk(0, 0), nullptr);
    // The first call creates the chunk and the second must return that same pointer.
    EXPECT_EQ(withDefault.GetChunkInstance(0, 0), withDefault.GetChunkInstance(0, 0));
}
