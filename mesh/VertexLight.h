#pragma once
#include <algorithm>
#include <array>

#include <glm/glm.hpp>

#include "mesh/CellCache.h"
#include "mesh/MeshBuilder.h"
#include "world/BlockData.h"
#include "world/CubeFace.h"
#include "world/Map.h"
#include "world/Vector3i.h"

// Smooth light of a face corner, shared by the cube, fluid and cactus builders:
// the average of the cells touching the corner in front of the face.
struct CornerCells {
    Vector3i base;    // the cell the face looks into
    Vector3i a, b;    // its neighbours toward the corner along the two tangent axes
    Vector3i corner;  // the diagonal cell
    // The same as index steps in a CellCache.
    int baseStep = 0, aStep = 0, bStep = 0, cornerStep = 0;
};

using FaceVertices = std::array<std::array<glm::vec3, 4>, 6>;
using FaceCorners = std::array<std::array<CornerCells, 4>, 6>;

// Every vertex normal of a face is the face's direction (indexed by CubeFace).
constexpr FaceVertices FaceNormals() {
    constexpr glm::vec3 n[6] = {{0, 0, 1},  {0, 0, -1}, {1, 0, 0},
                                {-1, 0, 0}, {0, 1, 0},  {0, -1, 0}};
    FaceVertices out{};
    for (int f = 0; f < 6; ++f)
        for (int v = 0; v < 4; ++v) out[size_t(f)][size_t(v)] = n[f];
    return out;
}

// Offsets from the cell of the four cells that light `vertex` of `face`.
constexpr CornerCells GetCornerCells(glm::vec3 vertex, CubeFace face) {
    // Normal axis n and tangent axes a, b (0 = x, 1 = y, 2 = z).
    int n = 2, a = 0, b = 1;  // Front, Back
    if (face == CubeFace::Top || face == CubeFace::Bottom) n = 1, a = 0, b = 2;
    if (face == CubeFace::Right || face == CubeFace::Left) n = 0, a = 1, b = 2;
    int s[3] = {vertex.x > 0 ? 1 : -1, vertex.y > 0 ? 1 : -1, vertex.z > 0 ? 1 : -1};
    auto axis = [](int i, int step) {
        return Vector3i(i == 0 ? step : 0, i == 1 ? step : 0, i == 2 ? step : 0);
    };
    CornerCells c;
    c.base = axis(n, s[n]);
    c.a = c.base + axis(a, s[a]);
    c.b = c.base + axis(b, s[b]);
    c.corner = c.base + axis(a, s[a]) + axis(b, s[b]);
    c.baseStep = CellCache::Offset(c.base);
    c.aStep = CellCache::Offset(c.a);
    c.bStep = CellCache::Offset(c.b);
    c.cornerStep = CellCache::Offset(c.corner);
    return c;
}

// The corner cells of every vertex of a face table.
constexpr FaceCorners GetFaceCorners(const FaceVertices& vertices) {
    FaceCorners corners{};
    for (int f = 0; f < 6; ++f)
        for (int v = 0; v < 4; ++v)
            corners[size_t(f)][size_t(v)] =
                GetCornerCells(vertices[size_t(f)][size_t(v)], CubeFace(f));
    return corners;
}

// Three cells when both side cells are opaque (the diagonal is hidden), else
// four. Block light goes to rgb, sun light to alpha, each summed in the order
// base, A, B, corner, as the cells' colours (BuildUtils::GetBlockColor) would
// be. `i` is the cell's index in `cells`.
inline glm::vec4 GetCornerColor(const CellCache& cells, int i, const CornerCells& c) {
    int a = i + c.aStep, b = i + c.bStep;
    glm::vec2 sum = cells.GetChannels(i + c.baseStep) + cells.GetChannels(a) + cells.GetChannels(b);
    if (!(cells.GetFlags(a) & CellCache::ALPHA) && !(cells.GetFlags(b) & CellCache::ALPHA))
        sum /= 3.0f;
    else
        sum = (sum + cells.GetChannels(i + c.cornerStep)) / 4.0f;
    return {sum.x, sum.x, sum.x, sum.y};
}

// Appends the four corner colours of one face of the cell at index `i`.
inline void AddFaceLight(MeshBuilder& mesh, int i, const std::array<CornerCells, 4>& corners) {
    for (const CornerCells& c : corners) mesh.colors.push_back(GetCornerColor(mesh.cells, i, c));
}

// A block that gives light is drawn at least at its own level: it glows
// however dark the cells in front of its faces are.
inline void RaiseFaceToEmission(MeshBuilder& mesh, uint8_t emission) {
    if (emission == 0) return;
    float level = float(emission) / 15.0f;
    for (auto it = mesh.colors.end() - 4; it != mesh.colors.end(); ++it) {
        it->x = std::max(it->x, level);
        it->y = std::max(it->y, level);
        it->z = std::max(it->z, level);
    }
}

// The smooth light of one vertex, read from the map (for callers outside a chunk build).
glm::vec4 SmoothVertexColor(const Map& map, Vector3i pos, glm::vec3 vertex, CubeFace face);
