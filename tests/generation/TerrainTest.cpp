#include <gtest/gtest.h>

#include <algorithm>

#include "generation/TerrainGenerator.h"
#include "generation/TreeGenerator.h"
#include "support/TestWorld.h"

namespace {

struct MaterialCase {
    float n;
    const char* block;  // nullptr: the cell keeps its content
};

TEST(TerrainGenerator, MaterialBounds) {
    TestWorld w(TERRAIN_BLOCKS);
    TerrainGenerator gen(*w.map);
    const MaterialCase cases[] = {
        {-0.001f, nullptr}, {0.0f, "Sand"},  {0.1999f, "Sand"}, {0.2f, "Dirt"},
        {0.5999f, "Dirt"},  {0.6f, "Stone"}, {1.0f, "Stone"},   {1.0001f, nullptr},
    };
    for (const auto& c : cases) {
        const Block* expected = c.block ? w.B(c.block) : nullptr;
        EXPECT_EQ(gen.Material(c.n), expected) << c.n;
    }
}

TEST(TerrainGenerator, CaveBound) {
    TestWorld w(TERRAIN_BLOCKS);
    TerrainGenerator gen(*w.map);
    EXPECT_EQ(gen.IslandBlock(0.7f, 0.3f), w.B("Dirt"));
    EXPECT_EQ(gen.IslandBlock(0.7001f, 0.3f), nullptr);
    EXPECT_EQ(gen.IslandBlock(0.0f, 0.7f), w.B("Stone"));
    EXPECT_EQ(gen.IslandBlock(0.0f, 1.5f), nullptr);
}

std::string NameAt(const TestWorld& w, int x, int y, int z) {
    const Block* b = w.At(x, y, z);
    return b ? b->GetName() : "";
}

// Runs a routine to its end, one engine frame per step; returns the steps.
int RunToEnd(Engine& engine, Routine routine) {
    auto token = std::make_shared<LifeToken>();
    RoutineHandle h = engine.routines.Start(std::move(routine), nullptr, token);
    int steps = 1;
    while (h.running()) {
        engine.Frame(1.0 / 60.0);
        ++steps;
    }
    return steps;
}

TEST(TerrainGenerator, ColumnStopsAtTheFirstEmptyChunk) {
    TestWorld w(TERRAIN_BLOCKS);
    TerrainGenerator gen(*w.map);
    const Block* water = w.B("Water");
    for (auto [cx, cz] : {std::pair{0, 0}, {3, -2}, {-5, 7}, {11, 4}}) {
        const int steps = RunToEnd(w.engine, gen.Generate(cx, cz));
        // The 2D noise is still the column's: find its highest land.
        int top = 0;
        for (int z = cz * 16 - 1; z <= cz * 16 + 16; ++z)
            for (int x = cx * 16 - 1; x <= cx * 16 + 16; ++x)
                top = std::max({top, gen.GetTerrainHeight(x, z), gen.GetIslandHeight(x, z)});
        const int lastChunk = std::max(3, top >> 4);
        // One chunk per step, plus the empty one that ends the routine.
        EXPECT_EQ(steps, lastChunk + 2) << cx << "," << cz;
        for (int cy = 0; cy <= 3; ++cy)
            EXPECT_NE(w.map->GetChunk(Vector3i(cx, cy, cz)), nullptr) << cy;
        EXPECT_EQ(w.map->GetChunk(Vector3i(cx, lastChunk + 1, cz)), nullptr);

        // The sea reaches y 50 wherever no land stands over it, never above.
        for (int z = cz * 16; z < cz * 16 + 16; z += 5)
            for (int x = cx * 16; x < cx * 16 + 16; x += 5) {
                if (gen.GetIslandHeight(x, z) < 50) {
                    EXPECT_EQ(w.At(x, 50, z), water) << x << "," << z;
                    EXPECT_EQ(w.At(x, 51, z), nullptr) << x << "," << z;
                }
                EXPECT_EQ(w.At(x, 0, z) != nullptr, true);  // the floor is never open
            }
    }
}

// Heights from the noise by the world's own constants: the sea floor at
// 20 + 10 n and islands at 20 + 50 n, n the 2D noise at the column; every
// cell from the bottom up to the floor holds a block, across the chunk
// layers' borders (y 15/16) too.
TEST(TerrainGenerator, HeightsFollowTheNoiseAndTheGroundIsWholeUpToTheFloor) {
    constexpr int FLOOR_BASE = 20, FLOOR_SPAN = 10, ISLAND_BASE = 20, ISLAND_SPAN = 50;
    TestWorld w(TERRAIN_BLOCKS);
    TerrainGenerator gen(*w.map);
    int floorsSeen = 0;
    for (auto [cx, cz] : {std::pair{0, 0}, {-4, 9}, {13, -7}}) {
        RunToEnd(w.engine, gen.Generate(cx, cz));
        for (int z = cz * 16; z < cz * 16 + 16; ++z)
            for (int x = cx * 16; x < cx * 16 + 16; ++x) {
                const float floorNoise = gen.GetTerrainNoise().GetNoise(x, z);
                const float islandNoise = gen.GetIslandNoise().GetNoise(x, z);
                const int floor = int(floorNoise * float(FLOOR_SPAN)) + FLOOR_BASE;
                ASSERT_EQ(gen.GetTerrainHeight(x, z), floor) << x << "," << z;
                ASSERT_EQ(gen.GetIslandHeight(x, z),
                          int(islandNoise * float(ISLAND_SPAN)) + ISLAND_BASE)
                    << x << "," << z;
                for (int y = 0; y <= floor; ++y)
                    ASSERT_NE(w.At(x, y, z), nullptr) << x << "," << y << "," << z;
                ++floorsSeen;
            }
    }
    EXPECT_EQ(floorsSeen, 3 * 256);
}

// Islands stand whole across the chunk layers' borders: each cell above the
// sea floor up to the island's height holds the island's block for its 3D
// noise (or the sea, or air, where a cave carves it), the cell above its top
// none, on both sides of y 31/32 and of the borders above (this world's
// islands top out at 51..87, in those upper layers).
TEST(TerrainGenerator, IslandLayersAreWholeOnBothSidesOfChunkBorders) {
    TestWorld w(TERRAIN_BLOCKS);
    TerrainGenerator gen(*w.map);
    const Block* water = w.B("Water");
    const int layers[] = {31, 32, 47, 48, 63, 64, 79, 80};
    int checked[std::size(layers)] = {};
    for (int cz = -6; cz <= 6; cz += 3)
        for (int cx = -6; cx <= 6; cx += 3) {
            gen.GenerateColumn(cx, cz);
            for (size_t i = 0; i < std::size(layers); ++i) {
                const int y = layers[i];
                gen.GetIslandNoise3D().GenerateNoise(ChunkOrigin(cx), ChunkOrigin(ChunkOf(y)),
                                                     ChunkOrigin(cz));
                gen.GetCaveNoise3D().GenerateNoise(ChunkOrigin(cx), ChunkOrigin(ChunkOf(y)),
                                                   ChunkOrigin(cz));
                for (int z = ChunkOrigin(cz); z < ChunkOrigin(cz + 1); ++z)
                    for (int x = ChunkOrigin(cx); x < ChunkOrigin(cx + 1); ++x) {
                        const int island = gen.GetIslandHeight(x, z);
                        if (y <= gen.GetTerrainHeight(x, z) || y > island + 1) continue;
                        const Block* sea = y <= TerrainGenerator::WATER_LEVEL ? water : nullptr;
                        const Block* land =
                            y > island ? nullptr
                                       : gen.IslandBlock(gen.GetCaveNoise3D().GetNoise(x, y, z),
                                                         gen.GetIslandNoise3D().GetNoise(x, y, z));
                        ASSERT_EQ(w.At(x, y, z), land ? land : sea)
                            << x << "," << y << "," << z << (y > island ? " above the top" : "");
                        if (land) ++checked[i];
                    }
            }
        }
    for (size_t i = 0; i < std::size(layers); ++i)
        EXPECT_GT(checked[i], 0) << "island blocks seen at y " << layers[i];
}

TEST(TerrainGenerator, BorderCellsMatchTheNeighbourColumn) {
    // Generating (0, 0) writes the border cells of (1, 0); generating (1, 0)
    // itself must write the same values there.
    TestWorld a(TestWorld({"Water", "Grass", "Dirt", "Sand", "Stone", "Wood", "Leaves"}, 5));
    TestWorld b(TestWorld({"Water", "Grass", "Dirt", "Sand", "Stone", "Wood", "Leaves"}, 5));
    TerrainGenerator genA(*a.map), genB(*b.map);
    RunToEnd(a.engine, genA.Generate(0, 0));
    RunToEnd(b.engine, genB.Generate(1, 0));
    auto chunksOf = [](const Map& m, int cx) {
        int n = 0;
        while (m.GetChunk(Vector3i(cx, n, 0))) ++n;
        return n;
    };
    const int top = 16 * std::min(chunksOf(*a.map, 0), chunksOf(*b.map, 1));
    ASSERT_GE(top, 64);
    for (int y = 0; y < top; ++y)
        for (int z = -1; z <= 16; ++z)
            ASSERT_EQ(NameAt(a, 16, y, z), NameAt(b, 16, y, z)) << y << "," << z;
}

TEST(TerrainGenerator, PlantsGrowOnSunlitDirtFromWaterLevel) {
    TestWorld w(TERRAIN_BLOCKS);
    TerrainGenerator gen(*w.map);
    const Block* dirt = w.B("Dirt");
    const Block* grass = w.B("Grass");
    SunLightMap& sun = w.map->GetSunLightmap();
    // Column (2, 2): dirt from 47 to 53, direct sun from 54 down to the top.
    for (int y = 47; y <= 53; ++y) w.map->SetBlock(dirt, 2, y, 2);
    // Cells above each dirt block, below the top: spread light per case.
    sun.SetSunHeight(54, 2, 2);
    const int lightAbove[] = {/*y 47*/ 15, /*48*/ 15, /*49*/ 15,
                              /*50*/ 6,    /*51*/ 5,  /*52*/ 7};
    for (int y = 47; y <= 52; ++y) sun.SetLight(uint8_t(lightAbove[y - 47]), 2, y + 1, 2);
    // A sunlit dirt column below the water level stays dirt.
    w.map->SetBlock(dirt, 5, 49, 5);
    sun.SetSunHeight(50, 5, 5);

    gen.GeneratePlants(0, 0);
    EXPECT_EQ(w.At(2, 53, 2), grass);  // top, direct sun
    EXPECT_EQ(w.At(2, 52, 2), grass);  // 7 above
    EXPECT_EQ(w.At(2, 51, 2), dirt);   // 5 above
    EXPECT_EQ(w.At(2, 50, 2), grass);  // 6 above, at the water level
    EXPECT_EQ(w.At(2, 49, 2), dirt);   // below the water level
    EXPECT_EQ(w.At(5, 49, 5), dirt);
}

TEST(TerrainGenerator, PlantsNeedADirtBlock) {
    // Without "Dirt" the air of a column must not be taken for dirt.
    TestWorld w({"Water", "Grass", "Stone"});
    TerrainGenerator gen(*w.map);
    w.map->SetBlock(w.B("Stone"), 3, 60, 3);
    w.map->GetSunLightmap().SetSunHeight(61, 3, 3);
    gen.GeneratePlants(0, 0);
    for (int y = 50; y < 60; ++y) EXPECT_EQ(w.At(3, y, 3), nullptr) << y;
    EXPECT_EQ(w.At(3, 60, 3), w.B("Stone"));
}

TEST(TreeGenerator, PlantsOnlyOnDirtAboutOneTimeInFive) {
    struct Case {
        const char* ground;
        bool plants;
    };
    for (const Case& c : {Case{"Dirt", true}, Case{"Water", false}, Case{"Sand", false},
                          Case{"Stone", false}, Case{"Grass", false}}) {
        TestWorld w(TERRAIN_BLOCKS);
        TreeGenerator tree(*w.map);
        int planted = 0;
        for (int i = 0; i < 500; ++i) {
            const int x = (i % 25) * 20, z = (i / 25) * 20;
            w.map->SetBlock(w.B(c.ground), x, 60, z);
            tree.Generate(x, 61, z);
            if (w.At(x, 61, z) == w.B("Wood")) ++planted;
        }
        if (c.plants) {
            EXPECT_GT(planted, 70) << c.ground;
            EXPECT_LT(planted, 130) << c.ground;
        } else {
            EXPECT_EQ(planted, 0) << c.ground;
        }
    }
}

TEST(TreeGenerator, CrownFillsOnlyEmptyCellsAndTheTrunkReplaces) {
    TestWorld w(TERRAIN_BLOCKS);
    TreeGenerator tree(*w.map);
    const Block* stone = w.B("Stone");
    const Block* wood = w.B("Wood");
    const Block* leaves = w.B("Leaves");
    const int x = 8, y = 60, z = 8;           // crown centre (8, 66, 8)
    w.map->SetBlock(stone, x + 3, y + 6, z);  // inside the crown
    w.map->SetBlock(stone, x, y + 3, z);      // in the trunk
    w.map->SetBlock(leaves, x, y + 7, z);     // in the trunk
    tree.GenerateTree(x, y, z);

    EXPECT_EQ(w.At(x + 3, y + 6, z), stone);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(w.At(x, y + i, z), wood) << i;
    EXPECT_EQ(w.At(x, y + 8, z), leaves);
    EXPECT_EQ(w.At(x, y + 9, z), leaves);      // 3 up: (2*3)^2 = 36
    EXPECT_EQ(w.At(x, y + 10, z), nullptr);    // 4 up
    EXPECT_EQ(w.At(x + 6, y + 6, z), leaves);  // 6 across
    EXPECT_EQ(w.At(x + 6, y + 6, z + 1), nullptr);
    EXPECT_EQ(w.At(x - 4, y + 7, z + 4), leaves);   // 16 + 4 + 16 = 36
    EXPECT_EQ(w.At(x + 5, y + 8, z + 1), nullptr);  // 25 + 16 + 1 > 36
    EXPECT_EQ(w.At(x + 1, y + 4, z), leaves);       // below the centre, beside the trunk
    EXPECT_EQ(w.At(x + 1, y + 3, z), nullptr);      // 1 + 36 > 36

    // The crown stays inside the column when planted at its centre.
    int minX = 99, maxX = -99;
    for (int xx = -2; xx < 20; ++xx)
        for (int yy = y; yy < y + 12; ++yy)
            for (int zz = -2; zz < 20; ++zz)
                if (w.At(xx, yy, zz) == leaves)
                    minX = std::min(minX, xx), maxX = std::max(maxX, xx);
    EXPECT_EQ(minX, 2);
    EXPECT_EQ(maxX, 14);
}

}  // namespace
