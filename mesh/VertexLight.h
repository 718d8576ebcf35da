#pragma once
#include <array>

#include <glm/glm.hpp>

#include "mesh/BuildUtils.h"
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

// Three cells when both side cells are opaque (the diagonal is hidden), else four.
inline glm::vec4 GetCornerColor(const Map& map, Vector3i pos, const CornerCells& c) {
    Vector3i a = pos + c.a, b = pos + c.b;
    glm::vec4 sum = BuildUtils::GetBlockColor(map, pos + c.base) +
                    BuildUtils::GetBlockColor(map, a) + BuildUtils::GetBlockColor(map, b);
    if (!map.GetBlock(a).IsAlpha() && !map.GetBlock(b).IsAlpha()) return sum / 3.0f;
    return (sum + BuildUtils::GetBlockColor(map, pos + c.corner)) / 4.0f;
}

// Appends the four corner colours of one face.
inline void AddFaceLight(MeshBuilder& mesh, const Map& map, Vector3i pos,
                         const std::array<CornerCells, 4>& corners) {
    for (const CornerCells& c : corners) mesh.colors.push_back(GetCornerColor(map, pos, c));
}
