#include <gtest/gtest.h>

#include "light/ChunkSunLightComputer.h"
#include "light/SunLightComputer.h"
#include "light/WorldEdit.h"
#include "support/TestWorld.h"
#include "world/ColumnMap.h"

namespace {

uint8_t Sun(TestWorld& w, Vector3i p) { return w.map->GetSunLightmap().GetLight(p); }
int Height(TestWorld& w, int x, int z) { return w.map->GetSunLightmap().GetSunHeight(x, z); }

// Lights chunk columns the way the streamer does, one after the other.
void LightColumns(TestWorld& w, ColumnMap& columns, int cx0, int cx1, int cz0, int cz1) {
    for (int cz = cz0; cz <= cz1; ++cz)
        for (int cx = cx0; cx <= cx1; ++cx) {
            columns.SetBuilt(cx, cz);
            ChunkSunLightComputer::ComputeRays(*w.map, cx, cz);
            ChunkSunLightComputer::Scatter(*w.map, columns, cx, cz);
        }
}

// Stone ground y 0..9 over chunk columns (0, 0) and its eight neighbours, lit.
struct Ground : TestWorld {
    ColumnMap columns;
    explicit Ground(void (*carve)(Ground&) = nullptr) {
        Fill(stone, {-16, 0, -16}, {31, 9, 31});
        if (carve) carve(*this);
        LightColumns(*this, columns, -1, 1, -1, 1);
    }
    void Edit(const Block* block, Vector3i pos) {
        SetBlockAndRecompute(*map, BlockData(block), pos);
    }
};

}  // namespace

TEST(SunLight, EmptyColumnHasSunHeightOne) {
    TestWorld w;
    SunLightComputer::ComputeRayAtPosition(*w.map, 7, -3);
    EXPECT_EQ(Height(w, 7, -3), 1);
    EXPECT_FALSE(w.map->GetSunLightmap().IsSunLight(7, 0, -3));
    EXPECT_NE(Sun(w, {7, 0, -3}), 15);
    EXPECT_EQ(Sun(w, {7, 1, -3}), 15);
}

TEST(SunLight, RemovingTheTopBlockLetsTheSunDownToTheNextBlock) {
    Ground g([](Ground& g) { g.map->SetBlock(g.stone, 5, 13, 5); });
    ASSERT_EQ(Height(g, 5, 5), 14);
    EXPECT_EQ(Sun(g, {5, 12, 5}), 14);  // shade under the block, lit from the side
    g.Edit(nullptr, {5, 13, 5});
    EXPECT_EQ(Height(g, 5, 5), 10);
    for (int y = 10; y <= 13; ++y) EXPECT_EQ(Sun(g, {5, y, 5}), 15) << y;
}

TEST(SunLight, OpenedShaftRelightsTheShadeBesideIt) {
    // A dark tunnel at y 8 under the ground; opening its end lets sun in along it.
    Ground g([](Ground& g) {
        for (int x = 6; x <= 10; ++x) g.map->SetBlock(BlockData(), x, 8, 5);
    });
    ASSERT_EQ(Sun(g, {8, 8, 5}), 1);
    g.Edit(nullptr, {6, 9, 5});
    EXPECT_EQ(Height(g, 6, 5), 8);
    EXPECT_EQ(Sun(g, {6, 8, 5}), 15);
    EXPECT_EQ(Sun(g, {7, 8, 5}), 14);
    EXPECT_EQ(Sun(g, {10, 8, 5}), 11);
}

TEST(SunLight, PlacingOnTopShadesTheColumnBelow) {
    Ground g;
    g.Edit(g.stone, {5, 15, 5});
    EXPECT_EQ(Height(g, 5, 5), 16);
    // Only spread light is left: one below the sunlit columns beside it.
    for (int y = 10; y <= 14; ++y) EXPECT_EQ(Sun(g, {5, y, 5}), 14) << y;
    EXPECT_EQ(Sun(g, {5, 16, 5}), 15);
}

TEST(SunLight, BlockBelowTheTopTakesBackOrPassesTheLightThroughIt) {
    auto tunnel = [](Ground& g) {
        for (int x = 6; x <= 10; ++x) g.map->SetBlock(BlockData(), x, 8, 5);
        g.map->SetBlock(BlockData(), 6, 9, 5);  // open at x 6
    };
    {
        Ground g(tunnel);
        ASSERT_EQ(Sun(g, {9, 8, 5}), 12);
        g.Edit(g.stone, {7, 8, 5});
        EXPECT_EQ(Height(g, 7, 5), 10);
        EXPECT_EQ(Sun(g, {7, 8, 5}), 1);
        EXPECT_EQ(Sun(g, {8, 8, 5}), 1);
        EXPECT_EQ(Sun(g, {10, 8, 5}), 1);
        EXPECT_EQ(Sun(g, {6, 8, 5}), 15);
    }
    {
        Ground g(tunnel);
        g.Edit(g.glass, {7, 8, 5});
        EXPECT_EQ(Sun(g, {7, 8, 5}), 14);
        EXPECT_EQ(Sun(g, {8, 8, 5}), 12);  // two down out of the glass
        EXPECT_EQ(Sun(g, {10, 8, 5}), 10);
    }
}

TEST(SunLight, SeeThroughRoofStopsTheRay) {
    TestWorld w;
    ColumnMap columns;
    w.Fill(w.glass, {-16, 20, -16}, {31, 20, 31});
    LightColumns(w, columns, -1, 1, -1, 1);
    EXPECT_EQ(Height(w, 8, 8), 21);
    EXPECT_EQ(Sun(w, {8, 20, 8}), 14);  // the roof cell
    EXPECT_EQ(Sun(w, {8, 19, 8}), 12);  // under it
    EXPECT_EQ(Sun(w, {8, 18, 8}), 11);  // and on down by one a cell
}

TEST(SunLight, FirstLightSpreadsOnlyFromBuiltColumns) {
    // Ground over chunk columns (0, 0) and (1, 0); a tunnel at y 8 is open in
    // column (0, 0) and runs into the border row x 16 of (1, 0), then along z.
    TestWorld w;
    ColumnMap columns;
    w.Fill(w.stone, {0, 0, 0}, {31, 9, 15});
    w.map->SetBlock(BlockData(), 15, 9, 5);
    for (Vector3i p :
         {Vector3i(15, 8, 5), Vector3i(16, 8, 5), Vector3i(16, 8, 6), Vector3i(16, 8, 7)})
        w.map->SetBlock(BlockData(), p);

    LightColumns(w, columns, 0, 0, 0, 0);
    EXPECT_EQ(Sun(w, {15, 8, 5}), 15);
    EXPECT_EQ(Sun(w, {16, 8, 5}), 14);  // raised from the built neighbour
    EXPECT_EQ(Sun(w, {16, 8, 6}), 1);   // but not passed on
    EXPECT_FALSE(columns.IsBuilt(1, 0));

    LightColumns(w, columns, 1, 1, 0, 0);
    EXPECT_EQ(Sun(w, {16, 8, 6}), 13);
    EXPECT_EQ(Sun(w, {16, 8, 7}), 12);
}
