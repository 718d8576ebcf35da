/*
 * Checks how a map spreads its blocks over chunks of 16 cells a side, from the pure coordinate
 * arithmetic up to unloading whole columns of chunks. Writes create the chunk they fall in and
 * grow the grid to hold it, while reads anywhere create nothing. Most tests write through the map
 * and then look at the chunk, the grid bounds or the column top to see where the block went.
 * Others follow the change seam, which hears of changed and unloaded chunks, and the two light
 * stores, which are freed together with the chunks.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "MapWorld.h"
#include "engine/Engine.h"
#include "support/QuietConfig.h"
#include "world/Chunk.h"
#include "world/Map.h"

namespace {
// Joins the GoogleTest fixture with the shared world helper, so tests reach the map and its blocks
// directly. It is built anew for each test, so no blocks carry over from one to the next.
struct MapTest : ::testing::Test, MapWorld {};
}  // namespace

TEST_F(MapTest, NegativeCoordinatesLandInTheFloorDividedChunk) {
    EXPECT_TRUE(map->GetBlock(-1, 5, -1).IsEmpty());
    EXPECT_EQ(map->GetChunk({-1, 0, -1}), nullptr);  // the read made nothing
    // The chunk is found by dividing downwards: -1 belongs to chunk -1 at local cell 15, as -1 *
    // 16 + 15 = -1. Division towards zero would put it in chunk 0.
    map->SetBlock(stone, -1, 5, -1);
    Chunk* chunk = map->GetChunk({-1, 0, -1});
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->GetPosition(), Vector3i(-1, 0, -1));
    EXPECT_EQ(&chunk->GetMap(), map);
    EXPECT_EQ(chunk->GetBlock(15, 5, 15).block, stone);
    EXPECT_EQ(map->GetBlock(Vector3i(-1, 5, -1)).block, stone);
    EXPECT_TRUE(map->GetBlock(-1, 5, 15).IsEmpty());  // same local cell, other chunk
}

TEST_F(MapTest, WritesBelowTheFloorAreIgnored) {
    map->SetBlock(stone, 3, -1, 3);
    // Height -16 is local cell 0 of layer -1, so this covers a whole layer below the floor and not
    // just the cell under it.
    map->SetBlock(BlockData(lamp), Vector3i(0, -16, 0));
    EXPECT_EQ(map->GetChunks().GetSize(), Vector3i::zero);
    EXPECT_TRUE(map->GetBlock(3, -1, 3).IsEmpty());
    EXPECT_TRUE(map->GetBlock(0, -16, 0).IsEmpty());
}

TEST_F(MapTest, DirectionIsKeptOrDefaulted) {
    map->SetBlock(BlockData(stone, BlockDirection::X_MINUS), 1, 2, 3);
    map->SetBlock(lamp, Vector3i(2, 2, 3));
    // A direction without a block still reads as empty.
    map->SetBlock(BlockData(nullptr, BlockDirection::Z_MINUS), 3, 2, 3);
    EXPECT_EQ(map->GetBlock(1, 2, 3), BlockData(stone, BlockDirection::X_MINUS));
    EXPECT_EQ(map->GetBlock(2, 2, 3), BlockData(lamp, BlockDirection::Z_PLUS));
    EXPECT_TRUE(map->GetBlock(3, 2, 3).IsEmpty());
    // Overwriting with air clears the cell.
    map->SetBlock(BlockData(), 1, 2, 3);
    EXPECT_EQ(map->GetBlock(1, 2, 3), BlockData());
}

TEST_F(MapTest, FirstWriteMakesAChunkGridOfThatChunkOnly) {
    // Far out as near: the grid holds the written chunk, not the way from the origin.
    struct Case {
        Vector3i cell, chunk;
    } cases[] = {
        {{3 * 16 + 2, 7, 3 * 16 + 9}, {3, 0, 3}},
        {{1000000, 70, -1000000}, {62500, 4, -62500}},
        {{-1000000, 20, 999999}, {-62500, 1, 62499}},
    };
    for (const Case& c : cases) {
        // A fresh map for each case: in a shared one the grid would stretch to cover the earlier
        // cells and its size would no longer be one.
        Map far;
        // Needed before the write, since the map refuses blocks that are not in its own set.
        far.SetBlockSet(map->GetBlockSet());
        far.SetBlock(stone, c.cell);
        // For the second case 1000000 / 16 = 62500 and 70 / 16 = 4 with 6 left over. In the third,
        // 999999 = 62499 * 16 + 15, the last cell of its chunk.
        EXPECT_EQ(far.GetChunks().GetMin(), c.chunk) << c.cell.ToString();
        EXPECT_EQ(far.GetChunks().GetSize(), Vector3i::one) << c.cell.ToString();
        EXPECT_EQ(far.GetBlock(c.cell).block, stone) << c.cell.ToString();
        EXPECT_EQ(far.GetMaxY(c.cell.x, c.cell.z), c.cell.y) << c.cell.ToString();
    }
}

TEST_F(MapTest, ReadsFarAwayNeverCreateChunks) {
    map->SetBlock(stone, 0, 0, 0);
    for (Vector3i p : {Vector3i(1000, 20, -1000), Vector3i(-1, 0, 0), Vector3i(0, 400, 0)})
        EXPECT_TRUE(map->GetBlock(p).IsEmpty()) << p.ToString();
    // The maximum is exclusive: one chunk at the origin gives a minimum of 0 and a maximum of 1 on
    // each axis.
    EXPECT_EQ(map->GetChunks().GetMax(), Vector3i(1, 1, 1));
    EXPECT_EQ(map->GetChunks().GetMin(), Vector3i(0, 0, 0));
}

TEST_F(MapTest, GetMaxYLooksAcrossAMissingChunkLayer) {
    map->SetBlock(stone, 4, 5, 4);
    map->SetBlock(glass, 4, 40, 4);   // layer 2; layer 1 of this column never made
    // Height 70 lies in layer 4, so the search in column (4, 4) starts above its own blocks and
    // has to pass layers 3 and 4, where that column has no chunk.
    map->SetBlock(stone, 20, 70, 4);  // a taller neighbour column raises the grid's top
    EXPECT_EQ(map->GetChunk({0, 1, 0}), nullptr);
    EXPECT_EQ(map->GetMaxY(4, 4), 40);
    EXPECT_EQ(map->GetMaxY(5, 4), 0);  // empty column
    EXPECT_EQ(map->GetMaxY(-30, 200), 0);
    map->SetBlock(BlockData(), 4, 40, 4);
    // The chunk of layer 2 now holds no block, so the search must go on through it and the gap
    // below to height 5.
    EXPECT_EQ(map->GetMaxY(4, 4), 5);
    map->SetBlock(stone, 7, 0, 7);
    EXPECT_EQ(map->GetMaxY(7, 7), 0);  // a lone block at y 0 also reads 0
}

TEST_F(MapTest, ChunkAccessOutsideLocalRangeThrowsAndChangesNothing) {
    map->SetBlock(stone, 0, 0, 0);
    Chunk& chunk = *map->GetChunk({0, 0, 0});
    // One position for each axis, above and below the range. Without the check, a wrong index
    // could land in another cell of the same chunk.
    for (Vector3i p : {Vector3i(16, 0, 0), Vector3i(0, -1, 0), Vector3i(0, 0, 31)}) {
        EXPECT_THROW(chunk.SetBlock(BlockData(lamp), p), std::out_of_range) << p.ToString();
        EXPECT_THROW(chunk.GetBlock(p), std::out_of_range) << p.ToString();
    }
    // The coordinates are not negative, so their sum is 0 at the origin alone: that cell keeps its
    // stone and the others stay empty.
    for (int z = 0; z < 16; ++z)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(chunk.GetBlock(x, y, z).block, x + y + z == 0 ? stone : nullptr);
}

TEST_F(MapTest, StoringABlockFromAnotherSetThrows) {
    // This block was never added to the map's set, so the map has no entry to store for it.
    Cube stranger;
    EXPECT_THROW(map->SetBlock(&stranger, 1, 1, 1), std::invalid_argument);
    EXPECT_TRUE(map->GetBlock(1, 1, 1).IsEmpty());
}

TEST_F(MapTest, TellsItsChangeSeamOfChangedAndUnloadedChunksWhileTheyExist) {
    using Kind = RecordedChanges::Kind;
    map->SetBlock(stone, 0, 0, 0);
    map->SetBlock(stone, 0, 20, 0);  // the column's second chunk
    map->SetBlock(stone, 16, 0, 0);
    seam.changes.clear();  // the edit code decides what writes mark
    map->SetDirty({0, 0, 0});
    map->SetDirty({0, 3, 0});  // no such chunk: nothing to tell
    map->UnloadColumn(0, 0);
    // The mark comes first, then the unloads from the lowest layer up. The mark for the missing
    // layer 3 leaves no entry.
    const std::vector<RecordedChanges::Change> want = {
        {Kind::Cells, {0, 0, 0}}, {Kind::Unloading, {0, 0, 0}}, {Kind::Unloading, {0, 1, 0}}};
    EXPECT_EQ(seam.changes, want);
    EXPECT_EQ(map->GetChunk({0, 0, 0}), nullptr);
    EXPECT_NE(map->GetChunk({1, 0, 0}), nullptr) << "the next column stays";

    map->SetChunkChanges(nullptr);  // no seam: marks and unloads still work
    map->SetDirty({1, 0, 0});
    map->UnloadColumn(1, 0);
    EXPECT_EQ(seam.changes.size(), want.size());
    EXPECT_EQ(map->GetChunk({1, 0, 0}), nullptr);
}

TEST(ChunkCoords, WorldChunkAndLocalPositions) {
    // Chunk and local position must fit together: -17 gives chunk -2 and local 15, and -2 * 16 +
    // 15 is -17 again.
    EXPECT_EQ(Chunk::ToChunkPosition(-1, 15, 16), Vector3i(-1, 0, 1));
    EXPECT_EQ(Chunk::ToChunkPosition(Vector3i(-17, -16, 33)), Vector3i(-2, -1, 2));
    EXPECT_EQ(Chunk::ToLocalPosition(-1, 15, 16), Vector3i(15, 15, 0));
    EXPECT_EQ(Chunk::ToLocalPosition(Vector3i(-17, -16, 33)), Vector3i(15, 0, 1));
    EXPECT_EQ(Chunk::ToWorldPosition({-1, 0, 2}, {15, 3, 1}), Vector3i(-1, 3, 33));
    EXPECT_TRUE(Chunk::IsCorrectLocalPosition(15, 0, 15));
    EXPECT_FALSE(Chunk::IsCorrectLocalPosition(16, 0, 0));
    EXPECT_FALSE(Chunk::IsCorrectLocalPosition(Vector3i(-1, 0, 0)));
}

TEST(ChunkCoords, FixCoords) {
    struct Case {
        Vector3i chunk, local, fixedChunk, fixedLocal;
        bool changed;
    } cases[] = {
        {{0, 0, 0}, {-1, 16, 5}, {-1, 1, 0}, {15, 0, 5}, true},
        {{0, 0, 0}, {3, 4, 5}, {0, 0, 0}, {3, 4, 5}, false},
        {{2, 1, -3}, {0, 15, -16}, {2, 1, -4}, {0, 15, 0}, true},
        {{0, 0, 0}, {31, 0, 0}, {1, 0, 0}, {15, 0, 0}, true},
        {{0, 0, 0}, {-17, 32, 0}, {-1, 1, 0}, {-1, 16, 0}, true},  // too far: stays out
    };
    for (auto& c : cases) {
        Vector3i chunk = c.chunk, local = c.local;
        // Both arguments are changed in place, by at most one chunk on each axis. Local 31 becomes
        // 15 in the next chunk, but -17 becomes -1 and 32 becomes 16, still out of range. Callers
        // must therefore stay within -16 to 31.
        EXPECT_EQ(Chunk::FixCoords(chunk, local), c.changed) << c.local.ToString();
        EXPECT_EQ(chunk, c.fixedChunk) << c.local.ToString();
        EXPECT_EQ(local, c.fixedLocal) << c.local.ToString();
    }
}

TEST(MapInScene, FindsTheBlockSetAndOwnsEmptyLightStores) {
    Engine engine{QuietConfig()};
    Map* map = nullptr;
    BlockSet* set = nullptr;
    Cube* stone = nullptr;
    engine.scene().Build([&] {
        GameObject& o = engine.scene().CreateObject("Map");
        // The map is added before the block set and is never told of it, so finding it cannot
        // depend on the set being there first.
        map = &o.AddComponent<Map>();
        set = &o.AddComponent<BlockSet>();
        auto atlas = std::make_shared<Atlas>();
        set->SetAtlases({atlas});
        stone = &AddBlock<Cube>(*set, "Stone", atlas);
    });
    ASSERT_EQ(map->GetBlockSet(), set);
    EXPECT_EQ(stone->GetBlockId(), 0);  // numbered when enabled
    map->SetBlock(stone, 1, 1, 1);
    EXPECT_EQ(map->GetBlock(1, 1, 1).block, stone);
    // With nothing stored, block light reads as 1 and the sun height as 0; placing a block through
    // the map does not change either.
    EXPECT_EQ(map->GetLightmap().GetLight(1, 1, 1), 1);
    EXPECT_EQ(map->GetSunLightmap().GetSunHeight(1, 1), 0);
}

// A column's top on either side of a chunk layer's border, with a block
// lower down: the top cell is found at local y 0 and 15 alike.
TEST_F(MapTest, GetMaxYFindsTopsOnBothSidesOfChunkBorders) {
    for (int top : {1, 15, 16, 17, 31, 32, 47, 48}) {
        SCOPED_TRACE(top);
        const int x = top, z = 3;  // a column of its own for each top
        map->SetBlock(stone, x, 0, z);
        map->SetBlock(stone, x, top, z);
        EXPECT_EQ(map->GetMaxY(x, z), top);
        // With the top cell gone, the search must cross the border down to the block at height 0.
        map->SetBlock(BlockData(), x, top, z);
        EXPECT_EQ(map->GetMaxY(x, z), 0);
    }
}

// Unloading a chunk column frees its chunks, its sun rays and both light
// stores, and nothing of the columns beside it.
TEST_F(MapTest, UnloadColumnFreesItsChunksRaysAndLightOnly) {
    constexpr int LAYERS = 3;
    for (int cx : {0, 1})
        for (int cy = 0; cy < LAYERS; ++cy) {
            // Gives x = 5 and x = 21, the same local cell in neighbouring chunks, at heights 7, 23
            // and 39. Light goes into the cell above the block and the one beside it.
            const Vector3i p(cx * 16 + 5, cy * 16 + 7, 9);
            map->SetBlock(stone, p.x, p.y, p.z);
            map->GetSunLightmap().SetLight(9, p + Vector3i(0, 1, 0));
            map->GetLightmap().SetLight(12, p + Vector3i(1, 0, 0));
        }
    map->GetSunLightmap().SetSunHeight(60, 5, 9);
    map->GetSunLightmap().SetSunHeight(60, 21, 9);
    map->UnloadColumn(0, 0);
    for (int cy = 0; cy < LAYERS; ++cy) {
        SCOPED_TRACE(cy);
        EXPECT_EQ(map->GetChunk({0, cy, 0}), nullptr);
        EXPECT_EQ(map->GetSunLightmap().GetLights().GetChunk({0, cy, 0}), nullptr);
        EXPECT_EQ(map->GetLightmap().GetLights().GetChunk({0, cy, 0}), nullptr);
        EXPECT_NE(map->GetChunk({1, cy, 0}), nullptr);
        // The light of the neighbouring column must keep the values set above, 9 for sun and 12
        // for block light. A fallback value would show that too much was freed.
        EXPECT_EQ(map->GetSunLightmap().GetLight(21, cy * 16 + 8, 9), 9);
        EXPECT_EQ(map->GetLightmap().GetLight(22, cy * 16 + 7, 9), 12);
    }
    EXPECT_EQ(map->GetSunLightmap().GetRays().GetChunk(0, 0), nullptr);
    EXPECT_EQ(map->GetSunLightmap().GetSunHeight(21, 9), 60);
    EXPECT_TRUE(map->GetBlock(5, 7, 9).IsEmpty());
    // The neighbour's top is still its block in layer 2, at 2 * 16 + 7 = 39.
    EXPECT_EQ(map->GetMaxY(21, 9), 2 * 16 + 7);
}
