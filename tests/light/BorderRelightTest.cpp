// Light that reaches a chunk only through the border cell of the chunk next
// to it: a lamp at the end of a sealed tunnel that stops at a chunk's face.
// The chunk beyond holds no lit cell, yet its face toward the tunnel samples
// that border cell, so it must be relit when the lamp is placed and again
// when it is dug.
#include <gtest/gtest.h>

#include "LitWorld.h"
#include "light/WorldEdit.h"

namespace {

TEST(BorderRelight, ALampAtATunnelEndRelightsTheChunkBeyondTheBorderCell) {
    // Chunk (1, 1, 1) holds the tunnel; it runs from the lamp at the centre
    // to the chunk's last cell along each axis both ways.
    const Vector3i centre(24, 24, 24);
    struct Case {
        const char* name;
        Vector3i step;
    } cases[] = {{"+x", {1, 0, 0}},  {"-x", {-1, 0, 0}}, {"+y", {0, 1, 0}},
                 {"-y", {0, -1, 0}}, {"+z", {0, 0, 1}},  {"-z", {0, 0, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LitWorld w;
        const Block* stone = w.set->GetBlock("Stone");
        const Block* lamp = w.set->GetBlock("Lamp");
        ASSERT_TRUE(stone && lamp);
        // Stone around the chunk and a chunk's depth into each neighbour.
        for (int z = 8; z < 40; ++z)
            for (int y = 8; y < 40; ++y)
                for (int x = 8; x < 40; ++x) w.map->SetBlock(stone, x, y, z);
        Vector3i end = centre;
        while (Chunk::ToChunkPosition(end + c.step) == Chunk::ToChunkPosition(centre))
            end = end + c.step;
        for (Vector3i p = centre;; p = p + c.step) {
            w.map->SetBlock(static_cast<const Block*>(nullptr), p.x, p.y, p.z);
            if (p == end) break;
        }
        for (int cz = 0; cz < 3; ++cz)
            for (int cx = 0; cx < 3; ++cx) w.FirstLight(cx, cz);
        for (int cz = 0; cz < 3; ++cz)
            for (int cx = 0; cx < 3; ++cx) w.ShowColumn(cx, cz);
        w.Frame();
        ASSERT_EQ(w.StaleChunks(), "");
        const Vector3i beyond = Chunk::ToChunkPosition(end + c.step);
        ASSERT_NE(w.map->GetChunk(beyond), nullptr);

        for (const Block* put : {lamp, static_cast<const Block*>(nullptr)}) {
            SCOPED_TRACE(put ? "placed" : "dug");
            SetBlockAndRecompute(*w.map, BlockData(put), centre);
            EXPECT_EQ(w.StaleChunks(), "") << "the chunk beyond is " << beyond.ToString();
            EXPECT_EQ(w.LightDifferences({8, 8, 8}, {39, 39, 39}), "");
            w.Frame();
        }
    }
}

}  // namespace
