#include <gtest/gtest.h>

#include <random>

#include "Sanitized.h"
#include "generation/TerrainGenerator.h"
#include "horizon/SurfaceSampler.h"
#include "light/ChunkSunLightComputer.h"
#include "support/TestWorld.h"
#include "world/ColumnMap.h"

namespace {

// The top cell of a generated, lit and planted column: what far terrain
// must show there.
SurfaceSampler::Surface TopOf(const TestWorld& w, int x, int z) {
    for (int y = w.map->GetMaxY(x, z); y > 0; --y)
        if (const Block* b = w.At(x, y, z)) return {y, b};
    return {};
}

// Every column of random chunk columns far from the origin, on five seeds,
// against the generator run the way the streamer runs it (trees aside: far
// terrain leaves them out).
TEST(SurfaceSampler, MatchesGeneratedColumnsFarAway) {
    const int columnsPerSeed = sanitized::Cases(8, 2);
    int checked = 0, land = 0;
    for (uint64_t seed : {1u, 7u, 42u, 1234u, 99991u}) {
        std::mt19937 rng{uint32_t(seed)};
        std::uniform_int_distribution<int> far(-60000, 60000);
        for (int n = 0; n < columnsPerSeed; ++n) {
            // A world of its own for each column (the same seed makes the
            // same noise): a map spanning far-apart columns would be huge.
            TestWorld w(TERRAIN_BLOCKS, seed);
            TerrainGenerator gen(*w.map);
            const SurfaceSampler sampler(gen);
            ColumnMap columns;
            const int cx = far(rng) / 16, cz = far(rng) / 16;
            gen.GenerateColumn(cx, cz);
            columns.SetBuilt(cx, cz);
            ChunkSunLightComputer::ComputeRays(*w.map, cx, cz);
            ChunkSunLightComputer::Scatter(*w.map, columns, cx, cz);
            gen.GeneratePlants(cx, cz);
            for (int z = cz * 16; z < cz * 16 + 16; ++z)
                for (int x = cx * 16; x < cx * 16 + 16; ++x) {
                    const SurfaceSampler::Surface want = TopOf(w, x, z), got = sampler.At(x, z);
                    ASSERT_EQ(got.height, want.height)
                        << "seed " << seed << " at " << x << "," << z;
                    ASSERT_EQ(got.top, want.top) << "seed " << seed << " at " << x << "," << z;
                    ++checked;
                    if (want.height > TerrainGenerator::WATER_LEVEL) ++land;
                }
        }
    }
    if (!sanitized::BUILD) {
        EXPECT_GE(checked, 10000);
    }
    EXPECT_GT(land, checked / 20) << "the columns should reach land, not only sea";
}

}  // namespace
