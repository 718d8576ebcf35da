#pragma once
#include <array>

#include <glm/glm.hpp>

#include "mesh/MeshBuilder.h"
#include "mesh/VertexLight.h"
#include "world/Block.h"
#include "world/CubeFace.h"
#include "world/Map.h"
#include "world/Vector3i.h"

// Geometry of a full cube cell: each face not hidden by an opaque cube, with
// smooth per-vertex light. Its face order and step table serve the fluid and
// cactus builders too.
class CubeBuilder {
public:
    // Order in which faces are tested and emitted, and each face's neighbour step.
    static constexpr std::array<CubeFace, 6> faces{CubeFace::Front, CubeFace::Back,
                                                   CubeFace::Right, CubeFace::Left,
                                                   CubeFace::Top,   CubeFace::Bottom};
    static constexpr std::array<Vector3i, 6> directions{Vector3i{0, 0, 1}, Vector3i{0, 0, -1},
                                                        Vector3i{1, 0, 0}, Vector3i{-1, 0, 0},
                                                        Vector3i{0, 1, 0}, Vector3i{0, -1, 0}};
    // The same steps as CellCache index offsets.
    static constexpr std::array<int, 6> steps{
        CellCache::Offset(directions[0]), CellCache::Offset(directions[1]),
        CellCache::Offset(directions[2]), CellCache::Offset(directions[3]),
        CellCache::Offset(directions[4]), CellCache::Offset(directions[5])};
    // Indexed by CubeFace value.
    static constexpr FaceVertices vertices{{
        {{{-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}}},
        {{{0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f}}},
        {{{0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}}},
        {{{-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}}},
        {{{0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}}},
        {{{-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, -0.5f}}},
    }};
    static constexpr FaceVertices normals = FaceNormals();

    static void Build(Vector3i localPos, Vector3i worldPos, Map& map, MeshBuilder& mesh,
                      bool onlyLight);
    // Drawn unless the neighbour is an opaque cube.
    static bool IsFaceVisible(const Map& map, Vector3i nearPos) {
        return !(CellCache::FlagsOf(map.GetBlock(nearPos).block) & CellCache::OPAQUE_CUBE);
    }
    static void BuildFace(CubeFace face, const Cube& cube, BlockDirection direction,
                          glm::vec3 localPos, MeshBuilder& mesh);
    static void BuildFaceLight(CubeFace face, const Map& map, Vector3i pos, MeshBuilder& mesh);
    static glm::vec4 GetVertexColor(const Map& map, Vector3i pos, glm::vec3 vertex, CubeFace face) {
        return SmoothVertexColor(map, pos, vertex, face);
    }

private:
    static constexpr FaceCorners corners = GetFaceCorners(vertices);
};
