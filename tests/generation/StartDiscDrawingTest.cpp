// The chunk build draws exactly what the plain reference build draws for
// every chunk of the generated and lit start-up disc of seeds 1 to 3.
#include <gtest/gtest.h>

#include <string>

#include "mesh/ReferenceMesh.h"
#include "support/StartDisc.h"

TEST(SameDrawing, EveryChunkOfTheStartDiscOfThreeSeeds) {
    for (uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartDisc disc(seed);
        ASSERT_GT(disc.chunks.size(), 113u);
        size_t drawn = 0;
        for (Chunk* chunk : disc.chunks) {
            ExpectSameAsReference(*chunk);
            drawn += !BuiltMesh(*chunk).vertices.empty();
        }
        EXPECT_GT(drawn, 113u);  // the comparison covered real faces
    }
}
