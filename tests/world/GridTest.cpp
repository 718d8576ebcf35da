/*
 * Checks two layers of grid storage. The lists own their entries through pointers and keep a box
 * that grows to take in new positions, while the maps store plain values in cells 16 wide on each
 * axis, found by floor division. Writing creates what is missing; reading returns null or a
 * default and must leave the bounds alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "world/List2D.h"
#include "world/List3D.h"
#include "world/Map2D.h"
#include "world/Map3D.h"

namespace {
// The id lets a test tell which entry it got back after the grid has moved or replaced things.
struct Item {
    int id = 0;
};
std::unique_ptr<Item> MakeItem(int id) { return std::make_unique<Item>(Item{id}); }
}  // namespace

TEST(List3D, EmptyGridHoldsNothingAnywhere) {
    List3D<Item> grid;
    // Even the origin is outside, since an empty box has equal minimum and maximum.
    for (Vector3i p : {Vector3i(0, 0, 0), Vector3i(-1, 0, 0), Vector3i(5, 5, 5)}) {
        EXPECT_FALSE(grid.IsCorrectIndex(p)) << p.ToString();
        EXPECT_EQ(grid.SafeGet(p), nullptr) << p.ToString();
    }
    EXPECT_EQ(grid.GetSize(), Vector3i::zero);
}

TEST(List3D, BoxIsHalfOpen) {
    // The size is maximum minus minimum on each axis: 3 - (-2) = 5, 2 - 0 = 2 and 4 - 1 = 3.
    List3D<Item> grid(Vector3i(-2, 0, 1), Vector3i(3, 2, 4));
    EXPECT_EQ(grid.GetSize(), Vector3i(5, 2, 3));
    EXPECT_TRUE(grid.IsCorrectIndex(grid.GetMin()));
    EXPECT_TRUE(grid.IsCorrectIndex(grid.GetMax() - Vector3i::one));
    EXPECT_FALSE(grid.IsCorrectIndex(grid.GetMax()));
    EXPECT_FALSE(grid.IsCorrectIndex(grid.GetMin() - Vector3i(1, 0, 0)));
    // Only y is out of range here, so a single bad axis is enough to reject a position.
    EXPECT_FALSE(grid.IsCorrectIndex(Vector3i(0, 2, 2)));
    EXPECT_EQ(grid.SafeGet(0, 0, 1), nullptr);  // inside, but empty
}

// The box starts empty at the origin and is stretched, not moved, to the first entry. A positive
// position keeps the minimum at 0 and sets the maximum one past itself. A negative one keeps the
// maximum at 0, so (-5, -1, -5) leaves the origin itself outside.
TEST(List3D, FirstEntryGrowsTheBoxFromTheOrigin) {
    struct Case {
        Vector3i pos, min, max;
    } cases[] = {
        {{10, 3, 10}, {0, 0, 0}, {11, 4, 11}},
        {{-5, -1, -5}, {-5, -1, -5}, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    };
    for (auto& c : cases) {
        List3D<Item> grid;
        grid.AddOrReplace(MakeItem(1), c.pos);
        EXPECT_EQ(grid.GetMin(), c.min) << c.pos.ToString();
        EXPECT_EQ(grid.GetMax(), c.max) << c.pos.ToString();
        EXPECT_EQ(grid.Get(c.pos)->id, 1);
    }
}

TEST(List3D, GrowthTowardNegativeCoordinatesKeepsEveryEntry) {
    List3D<Item> grid;
    const Vector3i positions[] = {{2, 1, 3},  {0, 0, 0},    {-3, 2, -1},
                                  {1, -4, 5}, {-7, -7, -7}, {4, 0, -9}};
    int id = 0;
    for (Vector3i p : positions) {
        grid.AddOrReplace(MakeItem(++id), p);
        // Every earlier entry is still at its own position after each growth.
        for (int k = 0; k < id; ++k) {
            Item* item = grid.SafeGet(positions[k]);
            // Must stop the test on null, because the next line dereferences the entry.
            ASSERT_NE(item, nullptr) << positions[k].ToString() << " after " << p.ToString();
            EXPECT_EQ(item->id, k + 1);
        }
    }
    // The bounds can come from different entries: x and y reach -7 through the fifth and z reaches
    // -9 through the sixth. The maximum is one past the highest values 4, 2 and 5.
    EXPECT_EQ(grid.GetMin(), Vector3i(-7, -7, -9));
    EXPECT_EQ(grid.GetMax(), Vector3i(5, 3, 6));
}

TEST(List3D, AddOrReplaceInsideReplacesWithoutGrowing) {
    List3D<Item> grid;
    grid.AddOrReplace(MakeItem(1), Vector3i(3, 3, 3));
    // The first entry already stretched the box from 0 to 4, so this one fills an empty slot
    // inside it.
    grid.AddOrReplace(MakeItem(2), Vector3i(1, 1, 1));
    EXPECT_EQ(grid.GetMax(), Vector3i(4, 4, 4));
    EXPECT_EQ(grid.Get(1, 1, 1)->id, 2);
    grid.AddOrReplace(MakeItem(3), 1, 1, 1);
    EXPECT_EQ(grid.Get(1, 1, 1)->id, 3);
    EXPECT_EQ(grid.GetMin(), Vector3i::zero);
    EXPECT_EQ(grid.GetMax(), Vector3i(4, 4, 4));
}

TEST(List3D, GetInstanceCreatesOnceAndThenReturnsTheSameObject) {
    List3D<Item> grid;
    Item* first = grid.GetInstance(-2, 1, 0);
    ASSERT_NE(first, nullptr);
    // Taken after the creating call, so the comparison below shows that asking again does not grow
    // the box.
    Vector3i min = grid.GetMin(), max = grid.GetMax();
    EXPECT_EQ(grid.GetInstance(Vector3i(-2, 1, 0)), first);
    EXPECT_EQ(grid.GetMin(), min);
    EXPECT_EQ(grid.GetMax(), max);
}

TEST(List3D, SetAndGetOutsideTheBoxThrowAndChangeNothing) {
    List3D<Item> grid;
    grid.AddOrReplace(MakeItem(1), Vector3i(1, 1, 1));
    // Set does not grow the grid as AddOrReplace does. The box ends at 2 exclusive, so 2 is the
    // first index refused.
    EXPECT_THROW(grid.Set(MakeItem(2), Vector3i(2, 0, 0)), std::out_of_range);
    EXPECT_THROW(grid.Set(MakeItem(2), -1, 0, 0), std::out_of_range);
    EXPECT_THROW(grid.Get(Vector3i(0, 2, 0)), std::out_of_range);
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
    EXPECT_TRUE(grid.IsCorrectIndex(3, 2));
    EXPECT_FALSE(grid.IsCorrectIndex(4, 2));  // upper bound exclusive
    // The corner combines x from the second entry with y from the third; it is a valid index
    // although nothing was stored there.
    EXPECT_TRUE(grid.IsCorrectIndex(-4, -6));
    EXPECT_FALSE(grid.IsCorrectIndex(-5, 0));
    EXPECT_THROW(grid.Get(4, 0), std::out_of_range);
    EXPECT_THROW(grid.Set(MakeItem(9), Vector2i(0, 3)), std::out_of_range);
    Item* made = grid.GetInstance(10, 10);
    EXPECT_EQ(grid.GetInstance(Vector2i(10, 10)), made);
    // The growth to (10, 10) just above must not have lost or shifted older entries.
    EXPECT_EQ(grid.Get(-4, 1)->id, 2);
}

TEST(Map3D, FirstWriteMakesOneCellAtTheFloorDividedChunk) {
    Map3D<uint8_t> map;
    EXPECT_EQ(map.Get(0, 0, 0), 0);
    EXPECT_EQ(map.GetChunk(0, 0, 0), nullptr);
    // Floor division puts -1 in chunk -1 at local 15, since -1 * 16 + 15 = -1. Rounding toward
    // zero would put it in chunk 0.
    map.Set(7, -1, 0, -1);
    EXPECT_EQ(map.GetChunks().GetMin(), Vector3i(-1, 0, -1));
    EXPECT_EQ(map.GetChunks().GetMax(), Vector3i(0, 1, 0));
    ASSERT_NE(map.GetChunk(-1, 0, -1), nullptr);
    EXPECT_EQ(map.GetChunk(-1, 0, -1)->Get(15, 0, 15), 7);
    EXPECT_EQ(map.Get(-1, 0, -1), 7);
    EXPECT_EQ(map.Get(-2, 0, -1), 0);
    EXPECT_EQ(map.Get(Vector3i(-17, 0, -1)), 0);  // chunk (-2, 0, -1): not made
}

TEST(Map3D, ReadsNeverMakeCells) {
    Map3D<uint8_t> map(9);
    map.Set(1, 5, 5, 5);
    Vector3i min = map.GetChunks().GetMin(), max = map.GetChunks().GetMax();
    // No chunk exists at these places, so the map's default of 9 is returned.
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
    // 32 = 2 * 16 and -48 = -3 * 16, so this is the first slot of the chunk just made. It reads 0,
    // not 4, because the default serves only positions without a chunk.
    EXPECT_EQ(map.Get(32, 0, -48), 0);
    EXPECT_EQ(map.GetChunkInstance(Vector3i(2, 0, -3)), cell);
    EXPECT_EQ(map.GetChunk(2, 0, -3), cell);
}

TEST(ChunkedCells, LocalAccessOutsideZeroToFifteenThrows) {
    Chunk3D<uint8_t> c3;
    Chunk2D<int16_t> c2;
    // Each position is wrong on one axis. Local access throws instead of wrapping into a
    // neighbouring chunk.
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
    // 17 = 1 * 16 + 1 and -3 = -1 * 16 + 13, hence chunk (1, -1) and local (1, 13).
    map.Set(42, 17, -3);
    ASSERT_NE(map.GetChunk(1, -1), nullptr);
    EXPECT_EQ(map.GetChunk(1, -1)->Get(1, 13), 42);
    EXPECT_EQ(map.Get(17, -3), 42);
    EXPECT_EQ(map.Get(17, -4), 0);
    EXPECT_EQ(map.GetChunk(0, 0), nullptr);
    Map2D<int16_t> withDefault(-5);
    EXPECT_EQ(withDefault.Get(0, 0), -5);
    EXPECT_EQ(withDefault.GetChunk(0, 0), nullptr);
    // Has to follow the null check above, because this call creates the cell. Both calls must
    // return the same pointer.
    EXPECT_EQ(withDefault.GetChunkInstance(0, 0), withDefault.GetChunkInstance(0, 0));
}
