/*
 * Builds a chunk's mesh the slow, direct way, cell by cell straight from the map, and compares it
 * with the one ChunkBuilder makes. Each visible face appends its corners, normals, colours and
 * texture coordinates, then indices to the list of its block's atlas. The comparison goes element
 * by element, so the order in which cells, faces and corners are emitted is part of what is
 * checked. A mismatch comes back as the name and index of the first differing attribute, which the
 * test failure prints with the chunk's position.
 */
#include "mesh/ReferenceMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "mesh/ChunkBuilder.h"

namespace {

// Faces in the order they are tested, their steps and corners (CubeFace values).
constexpr CubeFace FACES[6] = {CubeFace::Front, CubeFace::Back, CubeFace::Right,
                               CubeFace::Left,  CubeFace::Top,  CubeFace::Bottom};
// Read with the same loop index as FACES, so the two must be reordered together. The corner and
// normal tables are read by the CubeFace value instead.
const Vector3i STEPS[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
using Quad = std::array<glm::vec3, 4>;
// Corner order is shared by AddUv and the index lists: on a side face it runs bottom, top, top,
// bottom, so corners 0 and 1 share one vertical edge.
const Quad CUBE[6] = {
    {{{-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}}},
    {{{0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f}}},
    {{{0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}}},
    {{{-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}}},
    {{{0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}}},
    {{{-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, -0.5f}}},
};
constexpr float SIDE = 0.4375f;  // cactus sides sit 1/16 inside the cell
// Only the sides move inwards, and they keep the full cell width; the caps are the cube's own.
const Quad CACTUS[6] = {
    {{{-0.5f, -0.5f, SIDE}, {-0.5f, 0.5f, SIDE}, {0.5f, 0.5f, SIDE}, {0.5f, -0.5f, SIDE}}},
    {{{0.5f, -0.5f, -SIDE}, {0.5f, 0.5f, -SIDE}, {-0.5f, 0.5f, -SIDE}, {-0.5f, -0.5f, -SIDE}}},
    {{{SIDE, -0.5f, 0.5f}, {SIDE, 0.5f, 0.5f}, {SIDE, 0.5f, -0.5f}, {SIDE, -0.5f, -0.5f}}},
    {{{-SIDE, -0.5f, -0.5f}, {-SIDE, 0.5f, -0.5f}, {-SIDE, 0.5f, 0.5f}, {-SIDE, -0.5f, 0.5f}}},
    CUBE[4],
    CUBE[5],
};
const glm::vec3 NORMALS[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};

// An empty cell has a null block and counts as not opaque. Fluids, cacti and crosses never hide a
// neighbour's face here, whatever their IsAlpha says.
bool Opaque(const BlockData& b) {
    return b.block && b.block->GetKind() == Block::Kind::Cube && !b.block->IsAlpha();
}

// Decides by the neighbour in front of the face. Two see-through cubes side by side both keep
// their shared faces, while a fluid shows only against an empty cell, so water touching water or
// stone has no face there.
bool FaceShows(const Map& map, const Block& block, CubeFace face, Vector3i near) {
    BlockData n = map.GetBlock(near);
    switch (block.GetKind()) {
        case Block::Kind::Cube:
            return !Opaque(n);
        case Block::Kind::Fluid:
            return n.IsEmpty();
        case Block::Kind::Cactus:
            // Sides stand back from the cell border, so even an opaque neighbour does not cover
            // them.
            if (face != CubeFace::Top && face != CubeFace::Bottom) return true;
            return !Opaque(n) && !(n.block && n.block->GetKind() == Block::Kind::Cactus);
        case Block::Kind::Cross:
            return true;
    }
    return false;
}

glm::vec4 CellColor(const Map& map, Vector3i p) {
    float l = float(map.GetLightmap().GetLight(p)) / 15.0f;
    return {l, l, l, float(map.GetSunLightmap().GetLight(p)) / 15.0f};
}

// The cells in front of the face around the corner: three when both side
// cells are opaque, else four.
glm::vec4 CornerColor(const Map& map, Vector3i pos, glm::vec3 v, CubeFace face) {
    // The signs of the corner's offset from the cell centre. Along the face's axis the sign gives
    // the facing direction, which lets opposite faces share a case below.
    Vector3i s(v.x > 0 ? 1 : -1, v.y > 0 ? 1 : -1, v.z > 0 ? 1 : -1);
    Vector3i base = pos, a, b;
    switch (face) {
        case CubeFace::Top:
        case CubeFace::Bottom:
            base.y += s.y, a = base + Vector3i(s.x, 0, 0), b = base + Vector3i(0, 0, s.z);
            break;
        case CubeFace::Right:
        case CubeFace::Left:
            base.x += s.x, a = base + Vector3i(0, s.y, 0), b = base + Vector3i(0, 0, s.z);
            break;
        default:
            base.z += s.z, a = base + Vector3i(s.x, 0, 0), b = base + Vector3i(0, s.y, 0);
    }
    // The diagonal cell. For the Top face of (3, 3, 3) at corner (0.5, 0.5, -0.5), base is (3, 4,
    // 3), a is (4, 4, 3), b is (3, 4, 2) and this is (4, 4, 2).
    Vector3i corner = a + b - base;
    glm::vec4 sum = CellColor(map, base) + CellColor(map, a) + CellColor(map, b);
    // With both side cells closed the diagonal cell is cut off from this corner, so its light is
    // left out and the divisor drops to 3.
    if (!map.GetBlock(a).IsAlpha() && !map.GetBlock(b).IsAlpha()) return sum / 3.0f;
    return (sum + CellColor(map, corner)) / 4.0f;
}

// Insets the rectangle by 1/256 of its size on each edge: x 0 with width 0.5 gives 0.001953125 to
// 0.498046875. The four pairs follow the quad's corner order, with the larger x first.
void AddUv(Mesh::Arrays& m, const TextureRect& r) {
    float dx = r.width / 256.0f, dy = r.height / 256.0f;
    float x0 = r.x + dx, y0 = r.y + dy, x1 = r.x + r.width - dx, y1 = r.y + r.height - dy;
    m.uv.insert(m.uv.end(), {{x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// Grows the lists up to this atlas, leaving empty ones for lower atlases not used yet. A later
// call for a higher atlas may move the lists, so don't hold the reference across calls.
std::vector<int>& List(Mesh::Arrays& m, int atlas) {
    if (atlas >= int(m.triangles.size())) m.triangles.resize(size_t(atlas) + 1);
    return m.triangles[size_t(atlas)];
}

}  // namespace

// Neighbours are read through the map at world positions, so faces and corner light on the chunk's
// border see the adjoining chunks, while vertices stay chunk-local.
Mesh::Arrays ReferenceMesh(const Map& map, Vector3i chunkPos) {
    Mesh::Arrays m;
    Vector3i origin = Chunk::ToWorldPosition(chunkPos, Vector3i::zero);
    for (int z = 0; z < 16; ++z)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                Vector3i local(x, y, z), p = origin + local;
                BlockData cell = map.GetBlock(p);
                if (!cell.block || p.y < 1) continue;  // the bottom layer is never drawn
                const Block& block = *cell.block;
                glm::vec3 at(local);
                int start = int(m.vertices.size());
                if (block.GetKind() == Block::Kind::Cross) {
                    // Two diagonal quads, each drawn from both sides, lit by the cell.
                    const glm::vec3 v[8] = {{-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                                            {0.5f, 0.5f, 0.5f},    {0.5f, -0.5f, 0.5f},
                                            {-0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},
                                            {0.5f, 0.5f, -0.5f},   {0.5f, -0.5f, -0.5f}};
                    for (int i = 0; i < 8; ++i) {
                        m.vertices.push_back(v[i] + at);
                        // SameMesh compares normals exactly, so 0.7 can't be swapped for a
                        // unit-length value on this side alone.
                        m.normals.push_back(i < 4 ? glm::vec3(-0.7f, 0, 0.7f)
                                                  : glm::vec3(0.7f, 0, 0.7f));
                        m.colors.push_back(CellColor(map, p));
                    }
                    const auto& cross = static_cast<const Cross&>(block);
                    AddUv(m, cross.GetFace());
                    AddUv(m, cross.GetFace());
                    for (int q : {0, 4}) {
                        int s = start + q;
                        // The last six indices repeat the first two triangles with reversed
                        // winding, which gives the back side without extra vertices.
                        List(m, block.GetAtlasID())
                            .insert(List(m, block.GetAtlasID()).end(),
                                    {s + 2, s + 1, s, s + 3, s + 2, s, s, s + 2, s + 3, s, s + 1,
                                     s + 2});
                    }
                    // Crosses end here, so the face loop below sees only cubes, cacti and fluids;
                    // its default case relies on that for the cast to Fluid.
                    continue;
                }
                for (int i = 0; i < 6; ++i) {
                    CubeFace face = FACES[i];
                    if (!FaceShows(map, block, face, p + STEPS[i])) continue;
                    const Quad& quad = block.GetKind() == Block::Kind::Cactus ? CACTUS[int(face)]
                                                                              : CUBE[int(face)];
                    // A light-giving cube glows at least at its own level.
                    float glow = block.GetKind() == Block::Kind::Cube
                                     ? float(block.GetLight()) / 15.0f
                                     : 0.0f;
                    int s = int(m.vertices.size());
                    for (glm::vec3 v : quad) {
                        m.vertices.push_back(v + at);
                        m.normals.push_back(NORMALS[int(face)]);
                        glm::vec4 c = CornerColor(map, p, v, face);
                        // The glow raises only the block light channels; sun light in w stays as
                        // averaged.
                        m.colors.push_back(
                            {std::max(c.x, glow), std::max(c.y, glow), std::max(c.z, glow), c.w});
                    }
                    switch (block.GetKind()) {
                        case Block::Kind::Cube:
                            // The direction affects only which texture is picked; the corners and
                            // the neighbour test are not turned.
                            AddUv(m, static_cast<const Cube&>(block).GetFace(face, cell.direction));
                            break;
                        case Block::Kind::Cactus:
                            AddUv(m, static_cast<const Cactus&>(block).GetFace(face));
                            break;
                        default:
                            AddUv(m, static_cast<const Fluid&>(block).face);
                    }
                    std::vector<int>& list = List(m, block.GetAtlasID());
                    // Counter-clockwise seen from outside the cell.
                    list.insert(list.end(), {s + 2, s + 1, s, s + 3, s + 2, s});
                }
            }
    return m;
}

// Writes `why` only when it returns false. The size checks come first because the loops index both
// meshes by the length of `a`.
bool SameMesh(const Mesh::Arrays& a, const Mesh::Arrays& b, std::string& why) {
    auto fail = [&](const std::string& what, size_t i) {
        why = what + " differs at " + std::to_string(i);
        return false;
    };
    if (a.vertices.size() != b.vertices.size()) return fail("vertex count", 0);
    if (a.uv.size() != b.uv.size() || a.normals.size() != b.normals.size() ||
        a.colors.size() != b.colors.size())
        return fail("attribute count", 0);
    for (size_t i = 0; i < a.vertices.size(); ++i)
        if (a.vertices[i] != b.vertices[i]) return fail("position", i);
    for (size_t i = 0; i < a.normals.size(); ++i)
        if (a.normals[i] != b.normals[i]) return fail("normal", i);
    // The packing keeps texture coordinates to 1/65535.
    for (size_t i = 0; i < a.uv.size(); ++i)
        if (glm::any(glm::greaterThan(glm::abs(a.uv[i] - b.uv[i]), glm::vec2(1.0f / 65535))))
            return fail("texture coordinate", i);
    for (size_t i = 0; i < a.colors.size(); ++i)
        if (glm::any(glm::greaterThan(glm::abs(a.colors[i] - b.colors[i]), glm::vec4(1e-6f))))
            return fail("colour", i);
    // Trailing empty sub-meshes do not draw anything.
    size_t n = std::max(a.triangles.size(), b.triangles.size());
    // A list missing on one side counts as empty: three lists with the last two empty match a
    // single equal list.
    for (size_t i = 0; i < n; ++i) {
        static const std::vector<int> none;
        const auto& ta = i < a.triangles.size() ? a.triangles[i] : none;
        const auto& tb = i < b.triangles.size() ? b.triangles[i] : none;
        if (ta != tb) return fail("triangles of sub-mesh", i);
    }
    return true;
}

// A null mesh becomes empty arrays, which is also what ReferenceMesh returns for a chunk without
// visible faces, so the two compare equal.
Mesh::Arrays BuiltMesh(Chunk& chunk) {
    std::unique_ptr<Mesh> mesh = ChunkBuilder::BuildChunk(nullptr, chunk);
    return mesh ? mesh->Unpacked() : Mesh::Arrays{};
}

void ExpectSameAsReference(Chunk& chunk) {
    std::string why;
    const Mesh::Arrays want = ReferenceMesh(chunk.GetMap(), chunk.GetPosition());
    EXPECT_TRUE(SameMesh(BuiltMesh(chunk), want, why))
        << "chunk " << chunk.GetPosition().ToString() << ": " << why;
}
