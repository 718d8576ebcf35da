/*
 * Checks what SetBlockAndRecompute does besides lighting: it stores the block, marks the chunk
 * renderers whose faces may change, and leaves the map alone below y 0. A marked renderer gets its
 * new mesh in the next Frame, so mesh checks need a Frame after the edit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "light/WorldEdit.h"
#include "support/TestWorld.h"

TEST(SetBlockAndRecompute, MarksTheCellsChunkAndTheChunksItTouches) {
    struct Case {
        Vector3i cell;
        std::vector<Vector3i> dirty;
    };
    // A cell touches a neighbour chunk only across a face: 16 is the first and 31 the last
    // coordinate of chunk 1. So (16, 20, 31) adds x chunk 0 and z chunk 2, but not the diagonal
    // (0, 1, 2).
    const Case cases[] = {
        {{20, 20, 20}, {{1, 1, 1}}},
        {{16, 20, 31}, {{1, 1, 1}, {0, 1, 1}, {1, 1, 2}}},
        {{31, 31, 16}, {{1, 1, 1}, {2, 1, 1}, {1, 2, 1}, {1, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.ToString());
        TestWorld w;
        // Every chunk around exists, none has a renderer yet.
        for (int z = 0; z < 3; ++z)
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x)
                    w.map->SetBlock(w.stone, x * 16 + 8, y * 16 + 8, z * 16 + 8);
        SetBlockAndRecompute(*w.map, BlockData(w.glass), c.cell);
        EXPECT_EQ(w.map->GetBlock(c.cell).block, w.glass);
        for (int z = 0; z < 3; ++z)
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) {
                    Vector3i chunk(x, y, z);
                    bool expected =
                        std::find(c.dirty.begin(), c.dirty.end(), chunk) != c.dirty.end();
                    ChunkRenderer* r = w.Renderer(chunk);
                    // A missing renderer counts as unmarked, so the edit must create one for each
                    // expected chunk.
                    EXPECT_EQ(r != nullptr && r->dirty(), expected) << chunk.ToString();
                }
    }
}

TEST(SetBlockAndRecompute, EditShowsInTheNextFrame) {
    TestWorld w;
    w.Fill(w.stone, {0, 0, 0}, {15, 5, 15});
    SetBlockAndRecompute(*w.map, BlockData(w.stone), {3, 6, 3});
    ChunkRenderer* r = w.Renderer({0, 0, 0});
    ASSERT_NE(r, nullptr);
    w.Frame();
    ASSERT_NE(r->filter->mesh, nullptr);
    size_t before = r->filter->mesh->vertexCount();
    SetBlockAndRecompute(*w.map, BlockData(), {3, 6, 3});
    w.Frame();
    EXPECT_EQ(r->filter->mesh->vertexCount(), before - 4 * 4);  // 5 faces gone, 1 uncovered
}

TEST(SetBlockAndRecompute, BelowTheFloorStoresNothing) {
    TestWorld w;
    SetBlockAndRecompute(*w.map, BlockData(w.lamp), {0, -1, 0});
    EXPECT_TRUE(w.map->GetBlock(0, -1, 0).IsEmpty());
    EXPECT_EQ(w.map->GetChunk({0, -1, 0}), nullptr);
    // A lamp stored at y -1 would have given this cell 13.
    EXPECT_EQ(w.map->GetLightmap().GetLight(0, 0, 0), 1);
}
