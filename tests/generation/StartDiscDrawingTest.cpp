// The chunk build draws exactly what the plain reference build draws for
// every chunk of the generated and lit start-up disc of seeds 1 to 3.
#include <gtest/gtest.h>

#include <string>

#include "mesh/ChunkBuilder.h"
#include "mesh/ReferenceMesh.h"
#include "support/StartDisc.h"

namespace {

Mesh::Arrays Built(Chunk& chunk) {
    std::unique_ptr<Mesh> mesh = ChunkBuilder::BuildChunk(nullptr, chunk);
    return mesh ? mesh->Unpacked() : Mesh::Arrays{};
}

void ExpectSame(Chunk& chunk) {
    std::string why;
    Mesh::Arrays want = ReferenceMesh(chunk.GetMap(), chunk.GetPosition());
    EXPECT_TRUE(SameMesh(Built(chunk), want, why))
        << "chunk " << chunk.GetPosition().ToString() << ": " << why;
}

}  // namespace

TEST(SameDrawing, EveryChunkOfTheStartDiscOfThreeSeeds) {
    for (uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartDisc disc(seed);
        ASSERT_GT(disc.chunks.size(), 113u);
        size_t drawn = 0;
        for (Chunk* chunk : disc.chunks) {
            ExpectSame(*chunk);
            drawn += !Built(*chunk).vertices.empty();
        }
        EXPECT_GT(drawn, 113u);  // the comparison covered real faces
    }
}
