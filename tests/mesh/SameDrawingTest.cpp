// The chunk build draws exactly what the plain reference build draws, for
// random blocks and light (the generated start-up disc: tests/generation).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "mesh/ReferenceMesh.h"
#include "support/TestWorld.h"

TEST(SameDrawing, RandomBlocksAndLightAcrossChunkBorders) {
    // Every block kind, turned cubes, lamps, and light stores and sun rays
    // present in some chunks only.
    for (unsigned seed : {7u, 8u, 9u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TestWorld w;
        Map& map = *w.map;
        std::mt19937 rng(seed);
        const Block* kinds[] = {w.stone,  w.stone, w.glass, w.water,
                                w.cactus, w.plant, w.lamp,  w.dim};
        for (int z = -18; z < 34; ++z)
            for (int y = 0; y < 50; ++y)
                for (int x = -18; x < 34; ++x) {
                    unsigned r = rng();
                    if (r % 3 == 0)
                        map.SetBlock(BlockData(kinds[(r >> 4) % 8], BlockDirection((r >> 7) & 3)),
                                     x, y, z);
                    if (x < 20) map.GetLightmap().SetLight(uint8_t((r >> 8) % 16), x, y, z);
                    if (z < 20) map.GetSunLightmap().SetLight(uint8_t((r >> 12) % 16), x, y, z);
                }
        for (int z = -18; z < 34; ++z)
            for (int x = -18; x < 16; ++x) map.GetSunLightmap().SetSunHeight(int(rng() % 40), x, z);
        for (int cz = -1; cz <= 1; ++cz)
            for (int cy = 0; cy <= 2; ++cy)
                for (int cx = -1; cx <= 1; ++cx) ExpectSameAsReference(*map.GetChunk({cx, cy, cz}));
    }
}
