/*
 * Checks which block light the lightmap holds after blocks are placed or dug, and which chunk
 * renderers are marked for it. Tests build a fresh TestWorld, set up scenery with the map's plain
 * SetBlock, then change blocks through Edit, which recomputes light, and read cells through Light.
 * A level-15 lamp gives 14 minus the number of steps through air, and an unlit cell reads 1, so
 * its light ends after 12 steps. Scenery has to stand before the edit, and so do renderers whose
 * flags are read afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "light/LightComputerUtils.h"
#include "light/WorldEdit.h"
#include "mesh/ChunkMeshes.h"
#include "support/TestWorld.h"

namespace {

// A null block stands for air, so the same helper places and digs.
void Edit(TestWorld& w, const Block* block, Vector3i pos) {
    SetBlockAndRecompute(*w.map, BlockData(block), pos);
}

uint8_t Light(TestWorld& w, Vector3i pos) { return w.map->GetLightmap().GetLight(pos); }

// Every cell of the box around `centre` reads the same in both worlds.
void ExpectSameLight(TestWorld& actual, TestWorld& expected, Vector3i centre, int radius) {
    for (int z = -radius; z <= radius; ++z)
        for (int y = -radius; y <= radius; ++y)
            for (int x = -radius; x <= radius; ++x) {
                Vector3i p = centre + Vector3i(x, y, z);
                // ASSERT returns from the function it stands in, so the first mismatch ends this
                // comparison and the caller goes on to its next case.
                ASSERT_EQ(Light(actual, p), Light(expected, p)) << p.ToString();
            }
}

}  // namespace

TEST(BlockLight, FullEmitterFallsOffAlongALine) {
    TestWorld w;
    Vector3i lamp(0, 20, 0);
    Edit(w, w.lamp, lamp);
    // Two down out of the emitter's own cell, then one per cell of air; 2 spreads no further.
    const int expected[] = {15, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1};
    for (int k = 0; k < 15; ++k) {
        EXPECT_EQ(Light(w, lamp + Vector3i(k, 0, 0)), expected[k]) << "+x " << k;
        EXPECT_EQ(Light(w, lamp - Vector3i(0, k, 0)), expected[k]) << "-y " << k;
    }
    EXPECT_EQ(Light(w, lamp + Vector3i(3, 4, 0)), 7);  // Manhattan distance 7
}

// A neighbour would get 2 - 2 = 0, less than the 1 of an unlit cell, so nothing changes there.
TEST(BlockLight, LightTwoLightsOnlyItsOwnCell) {
    TestWorld w;
    Edit(w, w.dim, {0, 20, 0});
    EXPECT_EQ(Light(w, {0, 20, 0}), 2);
    for (Vector3i d : Vector3i::directions) EXPECT_EQ(Light(w, Vector3i(0, 20, 0) + d), 1);
}

TEST(BlockLight, SeeThroughBlockTakesLightAndPassesItOnTwoLower) {
    TestWorld w;
    // Placed before the lamp so that the spread meets it: the glass takes 12 - 1 = 11 and hands on
    // 11 - 2 = 9, where air would leave 10 at x 4.
    w.map->SetBlock(w.glass, 3, 20, 0);
    Edit(w, w.lamp, {0, 20, 0});
    EXPECT_EQ(Light(w, {2, 20, 0}), 12);
    EXPECT_EQ(Light(w, {3, 20, 0}), 11);
    EXPECT_EQ(Light(w, {4, 20, 0}), 9);
}

TEST(BlockLight, OpaqueBlockStaysDarkAndOnlyChunksWithBlocksNearTheLightAreMarked) {
    TestWorld w;
    // Stone on the corner of chunk (0, 1, 0), lit from beside; the other
    // chunks touch the lit cells but hold only a stone far inside.
    Vector3i stone(0, 16, 0);
    w.map->SetBlock(w.stone, stone);
    for (Vector3i c : {Vector3i(0, 1, 0), Vector3i(-1, 1, 0), Vector3i(0, 0, 0), Vector3i(0, 1, -1),
                       Vector3i(-1, 0, -1)}) {
        w.map->SetBlock(w.stone, Chunk::ToWorldPosition(c, {8, 8, 8}));
        // The renderer must exist before the edit, or there would be no flag to read below.
        ChunkMeshes::RendererInstance(*w.map->GetChunk(c));
    }
    Edit(w, w.lamp, {3, 16, 0});
    EXPECT_EQ(Light(w, stone), 1);
    // Straight through the stone it would be 4 steps and read 10; the detour leaves 14 - 6 = 8.
    EXPECT_EQ(Light(w, {-1, 16, 0}), 8);          // around the stone: 6 steps
    EXPECT_TRUE(w.Renderer({0, 1, 0})->dirty());  // the lamp's own chunk
    for (Vector3i c :
         {Vector3i(-1, 1, 0), Vector3i(0, 0, 0), Vector3i(0, 1, -1), Vector3i(-1, 0, -1)})
        EXPECT_FALSE(w.Renderer(c)->lightDirty()) << c.ToString();
    // A block next to the lit cells across a chunk corner is marked.
    w.map->SetBlock(w.stone, -1, 15, -1);
    // Falling light must mark chunks as rising light does: (-1, 16, -1), 5 steps from the lamp and
    // directly above the new stone, drops from 9.
    Edit(w, nullptr, {3, 16, 0});
    EXPECT_TRUE(w.Renderer({-1, 0, -1})->lightDirty());
}

TEST(BlockLight, ChunksWithoutRenderersAreLeftUnmarked) {
    TestWorld w;
    w.map->SetBlock(w.stone, 17, 20, 0);  // chunk (1, 1, 0), never marked for building
    // x 14 keeps the lamp off the chunk border, so the block change itself does not touch chunk
    // (1, 1, 0). Its light does: (16, 20, 0) gets 12 right beside the stone, and that must not
    // create a renderer.
    Edit(w, w.lamp, {14, 20, 0});
    EXPECT_EQ(ChunkMeshes::Renderer(*w.map->GetChunk({1, 1, 0})), nullptr);
}

// Calls SetLightDirty directly, without any light. What counts is a block among the 27 cells
// centred on the given one: around (31, 20, 16) x reaches 32 and z reaches 15, so chunks 1 and 2
// in x combine with 0 and 1 in z.
TEST(BlockLight, LightDirtyMarksEveryChunkWithABlockNextToTheCell) {
    struct Case {
        const char* name;
        Vector3i cell;
        bool inStone;                  // the cell and the 26 around it hold stone
        std::vector<Vector3i> stones;  // more stone; every chunk holds one far inside
        std::vector<Vector3i> marked;
    };
    const Case cases[] = {
        {"inside a chunk: its own chunk", {24, 24, 24}, true, {}, {{1, 1, 1}}},
        {"a chunk corner in a block of stone: all eight chunks, diagonal ones too",
         {16, 16, 16},
         true,
         {},
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}},
        {"a chunk edge in a block of stone: four chunks",
         {31, 20, 16},
         true,
         {},
         {{1, 1, 1}, {2, 1, 1}, {1, 1, 0}, {2, 1, 0}}},
        {"a chunk corner: only the diagonal chunk holds a block next to it",
         {16, 16, 16},
         false,
         {{15, 15, 15}},
         {{0, 0, 0}}},
        {"a chunk corner with nothing next to it: no chunk", {16, 16, 16}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        for (int z = 0; z < 3; ++z)
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) {
                    w.map->SetBlock(w.stone, x * 16 + 8, y * 16 + 8, z * 16 + 8);
                    ChunkMeshes::RendererInstance(*w.map->GetChunk({x, y, z}));
                }
        if (c.inStone) w.Fill(w.stone, c.cell - Vector3i::one, c.cell + Vector3i::one);
        for (Vector3i p : c.stones) w.map->SetBlock(w.stone, p);
        LightComputerUtils::SetLightDirty(*w.map, c.cell);
        for (int z = 0; z < 3; ++z)
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) {
                    Vector3i chunk(x, y, z);
                    bool expected =
                        std::find(c.marked.begin(), c.marked.end(), chunk) != c.marked.end();
                    // All 27 chunks are compared, so a chunk marked needlessly fails just like one
                    // left out.
                    EXPECT_EQ(w.Renderer(chunk)->lightDirty(), expected) << chunk.ToString();
                }
    }
}

TEST(BlockLight, EditsEndWithTheLightOfTheFinalWorld) {
    // An edit sequence and the same final world lit from scratch agree cell by cell.
    struct Step {
        // A name rather than a pointer, because both worlds are made later and each looks the
        // block up in its own set.
        const char* block;  // nullptr: air
        Vector3i pos;
    };
    struct Case {
        const char* name;
        std::vector<Step> edits;
        std::vector<Step> final;
    };
    // The final lists put obstacles before the lamp, so the fresh world only spreads light, while
    // the edited one also has to take light back or let it in.
    const Case cases[] = {
        {"removing an emitter restores darkness",
         {{"Lamp", {0, 20, 0}}, {nullptr, {0, 20, 0}}},
         {}},
        {"removing one emitter keeps the other's light",
         {{"Lamp", {0, 20, 0}}, {"Lamp", {6, 20, 0}}, {nullptr, {0, 20, 0}}},
         {{"Lamp", {6, 20, 0}}}},
        {"an opaque block darkens what came only through it",
         {{"Lamp", {0, 20, 0}}, {"Stone", {2, 20, 0}}},
         {{"Stone", {2, 20, 0}}, {"Lamp", {0, 20, 0}}}},
        {"a see-through block dims what passes it",
         {{"Lamp", {0, 20, 0}}, {"Glass", {2, 20, 0}}},
         {{"Glass", {2, 20, 0}}, {"Lamp", {0, 20, 0}}}},
        {"removing a wall lets the light through",
         {{"Stone", {2, 19, 0}},
          {"Stone", {2, 20, 0}},
          {"Stone", {2, 21, 0}},
          {"Lamp", {0, 20, 0}},
          {nullptr, {2, 20, 0}}},
         {{"Stone", {2, 19, 0}}, {"Stone", {2, 21, 0}}, {"Lamp", {0, 20, 0}}}},
        {"replacing an emitter by a dimmer one",
         {{"Lamp", {0, 20, 0}}, {"Dim", {0, 20, 0}}},
         {{"Dim", {0, 20, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld edited, fresh;
        for (const Step& s : c.edits)
            Edit(edited, s.block ? edited.blockSet->GetBlock(s.block) : nullptr, s.pos);
        for (const Step& s : c.final)
            Edit(fresh, s.block ? fresh.blockSet->GetBlock(s.block) : nullptr, s.pos);
        // The box spans x -13 to 19, while light above 1 from lamps at x 0 and 6 stays within -12
        // to 18, so leftovers at the fringe are caught too.
        ExpectSameLight(edited, fresh, {3, 20, 0}, 16);
    }
}

TEST(BlockLight, RemovingInTheDarkSpreadsNothing) {
    TestWorld w;
    w.map->SetBlock(w.stone, 5, 20, 5);
    Edit(w, nullptr, {5, 20, 5});
    for (Vector3i d : Vector3i::directions) EXPECT_EQ(Light(w, Vector3i(5, 20, 5) + d), 1);
    EXPECT_EQ(Light(w, {5, 20, 5}), 1);
}

TEST(BlockLight, LightReachesIntoChunksThatDoNotExist) {
    TestWorld w;
    Edit(w, w.lamp, {0, 20, 0});
    EXPECT_EQ(Light(w, {-5, 20, 0}), 9);
    // Light is stored apart from blocks: the spread creates a light chunk here, but no block
    // chunk.
    EXPECT_EQ(w.map->GetChunk({-1, 1, 0}), nullptr);
    EXPECT_NE(w.map->GetLightmap().GetLights().GetChunk(-1, 1, 0), nullptr);
}

TEST(BlockLight, CellsBelowTheFloorTakeLightButPassNoneOn) {
    TestWorld w;
    Edit(w, w.lamp, {0, 1, 0});
    EXPECT_EQ(Light(w, {0, 0, 0}), 13);
    EXPECT_EQ(Light(w, {0, -1, 0}), 12);
    EXPECT_EQ(Light(w, {1, -1, 0}), 11);  // from (1, 0, 0) above it
    // These cells decide the test: if the row at y -1 passed light on, they would read 11 and 10.
    EXPECT_EQ(Light(w, {0, -2, 0}), 1);
    EXPECT_EQ(Light(w, {1, -2, 0}), 1);
}
