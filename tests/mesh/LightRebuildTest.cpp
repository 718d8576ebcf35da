// Light-only rebuilds against full builds of the same world: seeded random
// chunks of every block kind under random light, then random steps that
// change the light, the neighbours' cells (their outer layer and inside)
// and the chunk's own cells. After each light-only rebuild that succeeds the
// mesh's light equals a fresh full build's and its geometry is untouched.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "mesh/ChunkBuilder.h"
#include "support/TestWorld.h"

namespace {

constexpr Vector3i MIDDLE(0, 1, 0);  // the chunk under test; its 26 neighbours exist
constexpr int LO = -16, HI = 31;     // world x and z of the neighbourhood, y 0..47

int Pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rng); }

struct Neighbourhood : TestWorld {
    std::vector<const Block*> kinds;  // nullptr: air
    Neighbourhood()
        : kinds{nullptr, nullptr, nullptr, stone, stone, glass, water, lamp, dim, cactus, plant} {}
    const Block* AnyKind(std::mt19937& rng) {
        return kinds[size_t(Pick(rng, 0, int(kinds.size()) - 1))];
    }
    Vector3i AnyCell(std::mt19937& rng) {
        return {Pick(rng, LO, HI), Pick(rng, 0, 47), Pick(rng, LO, HI)};
    }
    void RandomLight(std::mt19937& rng, int cells) {
        for (int n = 0; n < cells; ++n) {
            Vector3i p = AnyCell(rng);
            map->GetLightmap().SetLight(uint8_t(Pick(rng, 0, 15)), p);
            map->GetSunLightmap().SetLight(uint8_t(Pick(rng, 0, 15)), AnyCell(rng));
        }
        for (int n = 0; n < cells / 8; ++n)
            map->GetSunLightmap().SetSunHeight(Pick(rng, 10, 50), Pick(rng, LO, HI),
                                               Pick(rng, LO, HI));
    }
    Chunk& Middle() { return *map->GetChunk(MIDDLE); }
};

// A cell of the neighbour at chunk step d (not all zero): on its layer
// next to the middle chunk, or inside it away from every border.
Vector3i NeighbourCell(std::mt19937& rng, bool border) {
    Vector3i d;
    do d = {Pick(rng, -1, 1), Pick(rng, -1, 1), Pick(rng, -1, 1)};
    while (d == Vector3i::zero);
    auto local = [&](int step) {
        if (!border) return Pick(rng, 2, 13);
        return step < 0 ? 15 : step > 0 ? 0 : Pick(rng, 0, 15);
    };
    return Chunk::ToWorldPosition(MIDDLE + d, {local(d.x), local(d.y), local(d.z)});
}

}  // namespace

TEST(LightRebuild, RandomStepsMatchAFullBuildOrFallBackToIt) {
    enum Step { LIGHT, NEIGHBOUR_BORDER, NEIGHBOUR_INSIDE, OWN, STEPS };
    int done[STEPS] = {}, lightOnly = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        Neighbourhood w;
        for (int z = LO; z <= HI; ++z)
            for (int x = LO; x <= HI; ++x)
                for (int y = 0; y < 48; ++y)
                    if (const Block* b = w.AnyKind(rng)) w.map->SetBlock(b, x, y, z);
        w.RandomLight(rng, 3000);
        std::unique_ptr<Mesh> mesh = ChunkBuilder::BuildChunk(nullptr, w.Middle());
        ASSERT_NE(mesh, nullptr);
        for (int s = 0; s < 40; ++s) {
            const Step step = Step(Pick(rng, 0, STEPS - 1));
            SCOPED_TRACE("step " + std::to_string(s) + " kind " + std::to_string(step));
            ++done[step];
            if (step == LIGHT) w.RandomLight(rng, Pick(rng, 1, 400));
            if (step == NEIGHBOUR_BORDER || step == NEIGHBOUR_INSIDE)
                w.map->SetBlock(w.AnyKind(rng), NeighbourCell(rng, step == NEIGHBOUR_BORDER));
            if (step == OWN)
                w.map->SetBlock(w.AnyKind(rng),
                                Chunk::ToWorldPosition(MIDDLE, {Pick(rng, 0, 15), Pick(rng, 0, 15),
                                                                Pick(rng, 0, 15)}));
            const std::vector<PackedVertex> vertices = mesh->packedVertices();
            const std::vector<PackedLight> lights = mesh->packedLights();
            // The light-only rebuild first, so that no full build has just
            // loaded the light it reads.
            const bool ok = ChunkBuilder::BuildChunkLighting(*mesh, w.Middle());
            std::unique_ptr<Mesh> fresh = ChunkBuilder::BuildChunk(nullptr, w.Middle());
            ASSERT_NE(fresh, nullptr);
            const bool sameGeometry = fresh->packedVertices() == vertices;
            if (step == OWN && !sameGeometry) {
                EXPECT_FALSE(ok) << "the chunk's cells changed";
            }
            if (ok) {
                EXPECT_EQ(mesh->packedVertices(), vertices);
                // What the world's marks would have asked for: geometry the
                // light-only rebuild cannot fix is left to a full build.
                if (sameGeometry) {
                    ++lightOnly;
                    ASSERT_EQ(mesh->packedLights(), fresh->packedLights());
                }
            } else {
                EXPECT_EQ(mesh->packedLights(), lights) << "a refused rebuild leaves the mesh";
            }
            if (!ok || !sameGeometry) mesh = std::move(fresh);
        }
    }
    // Every kind of step came up, and most rebuilds took the light-only way.
    for (int n : done) EXPECT_GT(n, 10);
    EXPECT_GT(lightOnly, 100);
}
