/*
 * Checks the chunk builder against a second, deliberately plain statement of the same rules.
 * ExpectedColors walks a chunk cell by cell, asks FaceShows which faces are visible and
 * CornerColor how each corner is lit, and reads blocks and light from the map by world position.
 * The test fills a region with seeded random blocks and light, then compares the two colour lists
 * entry by entry. Colours alone are compared, yet a wrongly shown or hidden face also changes
 * their number, so visibility is covered too.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <random>
#include <vector>

#include "mesh/ChunkBuilder.h"
#include "support/TestWorld.h"

namespace {

// Scales levels so that 15 becomes 1.0: block light fills red, green and blue, sun light goes to
// alpha.
glm::vec4 CellColor(const Map& map, Vector3i p) {
    float l = float(map.GetLightmap().GetLight(p)) / 15.0f;
    return {l, l, l, float(map.GetSunLightmap().GetLight(p)) / 15.0f};
}

// FACES and STEPS are read with the same loop index, so their orders must match. CORNERS is looked
// up by the face's own value instead.
constexpr CubeFace FACES[6] = {CubeFace::Front, CubeFace::Back, CubeFace::Right,
                               CubeFace::Left,  CubeFace::Top,  CubeFace::Bottom};
const Vector3i STEPS[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
// Corner signs of each face's four vertices, by CubeFace (a cactus's have the same signs).
const glm::vec3 CORNERS[6][4] = {
    {{-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}},
    {{1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}},
    {{1, -1, 1}, {1, 1, 1}, {1, 1, -1}, {1, -1, -1}},
    {{-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}},
    {{1, 1, -1}, {1, 1, 1}, {-1, 1, 1}, {-1, 1, -1}},
    {{-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1}},
};

// The face and light rules read straight from the map, one cell at a time,
// with none of the chunk build's shortcuts.
bool Opaque(const Map& map, Vector3i p) {
    const Block* b = map.GetBlock(p).block;
    // Kind matters as well as transparency: water, cactus and plants hide no cube face, whatever
    // their alpha flag says. Air has no block and is not opaque.
    return b && b->GetKind() == Block::Kind::Cube && !b->IsAlpha();
}

// Decides from the side of the block that owns the face, so the answer for a pair can differ by
// direction: glass beside stone hides its face, the stone keeps its own.
bool FaceShows(const Map& map, const Block& block, CubeFace face, Vector3i near) {
    BlockData n = map.GetBlock(near);
    switch (block.GetKind()) {
        case Block::Kind::Cube:
            return !Opaque(map, near);
        case Block::Kind::Fluid:
            // Stricter than for cubes: anything at all next door, even a plant or more water,
            // hides the face.
            return n.IsEmpty();
        case Block::Kind::Cactus:
            // Cactus sides are set in from the cell's border, so a neighbour cannot cover them.
            if (face != CubeFace::Top && face != CubeFace::Bottom) return true;
            return !Opaque(map, near) && !(n.block && n.block->GetKind() == Block::Kind::Cactus);
        case Block::Kind::Cross:
            return true;
    }
    return false;
}

glm::vec4 CornerColor(const Map& map, Vector3i pos, glm::vec3 v, CubeFace face) {
    // Turns the vertex into a step of one cell along each axis, pointing outward from the block.
    Vector3i s(v.x > 0 ? 1 : -1, v.y > 0 ? 1 : -1, v.z > 0 ? 1 : -1);
    Vector3i base = pos, a, b;
    switch (face) {
        case CubeFace::Top:
        case CubeFace::Bottom:
            // Base is the cell in front of the face; a and b are its neighbours toward the corner.
            // For the block at (0, 10, 0) and Top vertex (1, 1, -1), base is (0, 11, 0), a is (1,
            // 11, 0), b is (0, 11, -1) and the diagonal comes to (1, 11, -1).
            base.y += s.y, a = base + Vector3i(s.x, 0, 0), b = base + Vector3i(0, 0, s.z);
            break;
        case CubeFace::Right:
        case CubeFace::Left:
            base.x += s.x, a = base + Vector3i(0, s.y, 0), b = base + Vector3i(0, 0, s.z);
            break;
        default:
            base.z += s.z, a = base + Vector3i(s.x, 0, 0), b = base + Vector3i(0, s.y, 0);
    }
    Vector3i corner = a + b - base;
    glm::vec4 sum = CellColor(map, base) + CellColor(map, a) + CellColor(map, b);
    // Two non-alpha sides shut the diagonal cell off from the corner, so it is left out and the
    // divisor falls to 3.
    if (!map.GetBlock(a).IsAlpha() && !map.GetBlock(b).IsAlpha()) return sum / 3.0f;
    return (sum + CellColor(map, corner)) / 4.0f;
}

std::vector<glm::vec4> ExpectedColors(const Map& map, Vector3i chunkPos) {
    std::vector<glm::vec4> out;
    Vector3i origin = Chunk::ToWorldPosition(chunkPos, Vector3i::zero);
    // The nesting (z outermost, x innermost) is part of the expectation: colours are compared by
    // position, so it must follow the builder's order.
    for (int z = 0; z < 16; ++z)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                Vector3i p = origin + Vector3i(x, y, z);
                const Block* block = map.GetBlock(p).block;
                // The world's lowest layer adds no faces, though its blocks still hide those of
                // the layer above.
                if (!block || p.y < 1) continue;
                if (block->GetKind() == Block::Kind::Cross) {
                    // A cross has eight vertices, all with the light of its own cell and no corner
                    // averaging.
                    out.insert(out.end(), 8, CellColor(map, p));
                    continue;
                }
                for (size_t i = 0; i < 6; ++i) {
                    CubeFace face = FACES[i];
                    if (!FaceShows(map, *block, face, p + STEPS[i])) continue;
                    // A light-giving cube glows at least at its own level.
                    float glow = block->GetKind() == Block::Kind::Cube
                                     ? float(block->GetLight()) / 15.0f
                                     : 0.0f;
                    for (glm::vec3 v : CORNERS[size_t(face)]) {
                        glm::vec4 c = CornerColor(map, p, v, face);
                        out.push_back(
                            {std::max(c.x, glow), std::max(c.y, glow), std::max(c.z, glow), c.w});
                    }
                }
            }
    return out;
}

}  // namespace

TEST(ChunkBuild, AgreesWithTheRulesReadFromTheMapAcrossChunkBorders) {
    // Random blocks and light over a chunk and all its neighbours; some sun
    // ray cells exist, others do not.
    TestWorld w;
    Map& map = *w.map;
    // A fixed seed gives the same world on every run, so a failing colour index can be reproduced.
    std::mt19937 rng(7);
    const Block* kinds[] = {w.stone, w.stone, w.glass, w.water, w.cactus, w.plant, w.lamp};
    // The chunks tested lie within -16 to 31 across and 0 to 47 up; two further cells on the open
    // sides give border faces real neighbours to read.
    for (int z = -18; z < 34; ++z)
        for (int y = 0; y < 50; ++y)
            for (int x = -18; x < 34; ++x) {
                unsigned r = rng();
                // About a third of the cells get a block. Different bits of one random number
                // choose the kind and both light levels.
                if (r % 3 == 0) map.SetBlock(kinds[(r >> 4) % 7], x, y, z);
                map.GetLightmap().SetLight(uint8_t((r >> 8) % 16), x, y, z);
                map.GetSunLightmap().SetLight(uint8_t((r >> 12) % 16), x, y, z);
            }
    // Columns from x = 16 on get no sun height. Chunk (1, 2, -1) spans x 16 to 31 and lies wholly
    // in that part, the other three wholly outside it.
    for (int z = -18; z < 34; ++z)
        for (int x = -18; x < 16; ++x) map.GetSunLightmap().SetSunHeight(int(rng() % 40), x, z);

    for (Vector3i c :
         {Vector3i(0, 1, 0), Vector3i(0, 0, 0), Vector3i(-1, 1, 1), Vector3i(1, 2, -1)}) {
        SCOPED_TRACE(c.ToString());
        std::unique_ptr<Mesh> mesh = ChunkBuilder::BuildChunk(nullptr, *map.GetChunk(c));
        ASSERT_NE(mesh, nullptr);
        std::vector<glm::vec4> colors = mesh->Unpacked().colors;
        std::vector<glm::vec4> expected = ExpectedColors(map, c);
        // Must stop the test on a mismatch, since the loop below indexes both lists by the
        // expected size.
        ASSERT_EQ(colors.size(), expected.size());
        // Packed light is exact to float rounding.
        for (size_t i = 0; i < expected.size(); ++i)
            for (int k = 0; k < 4; ++k)
                ASSERT_NEAR(colors[i][k], expected[i][k], 1e-6f) << "colour " << i;
    }
}
