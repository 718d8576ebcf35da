/*
 * Holds the cactus's face tables, fixed at compile time, and the entry points that turn them into
 * mesh data, borrowing from the cube whatever the inset sides leave unchanged.
 */
#pragma once
#include "mesh/CubeBuilder.h"

// Geometry of a cactus cell: a cube whose four sides sit 1/16 inside the cell.
class CactusBuilder {
public:
    // The cell spans -0.5 to 0.5 around its centre, so a side lies at 0.5 - 0.0625 = 0.4375.
    static constexpr float SIDE = 0.4375f;
    // Indexed by CubeFace, so the entries must keep that enum's order. Top and bottom are the
    // cube's full squares and reach past the sides.
    static constexpr FaceVertices vertices{{
        {{{-0.5f, -0.5f, SIDE}, {-0.5f, 0.5f, SIDE}, {0.5f, 0.5f, SIDE}, {0.5f, -0.5f, SIDE}}},
        {{{0.5f, -0.5f, -SIDE}, {0.5f, 0.5f, -SIDE}, {-0.5f, 0.5f, -SIDE}, {-0.5f, -0.5f, -SIDE}}},
        {{{SIDE, -0.5f, 0.5f}, {SIDE, 0.5f, 0.5f}, {SIDE, 0.5f, -0.5f}, {SIDE, -0.5f, -0.5f}}},
        {{{-SIDE, -0.5f, -0.5f}, {-SIDE, 0.5f, -0.5f}, {-SIDE, 0.5f, 0.5f}, {-SIDE, -0.5f, 0.5f}}},
        CubeBuilder::vertices[size_t(CubeFace::Top)],
        CubeBuilder::vertices[size_t(CubeFace::Bottom)],
    }};
    // Moving a side inward keeps its direction, so the cube's normals still hold.
    static constexpr FaceVertices normals = CubeBuilder::normals;

    static void Build(Vector3i localPos, Vector3i worldPos, Map& map, MeshBuilder& mesh,
                      bool onlyLight);
    // Sides always show (they sit inside the cell); top and bottom hide against
    // opaque cubes and other cacti.
    static bool IsFaceVisible(const Map& map, CubeFace face, Vector3i nearPos) {
        if (face != CubeFace::Top && face != CubeFace::Bottom) return true;
        // Reads the map instead of loaded cells. Air gives a null block, which FlagsOf accepts, so
        // the cap shows. The test must stay equal to the one in Build.
        uint8_t near = CellCache::FlagsOf(map.GetBlock(nearPos).block);
        return !(near & (CellCache::OPAQUE_CUBE | CellCache::CACTUS));
    }
    static void BuildFace(CubeFace face, const Cactus& cactus, glm::vec3 localPos,
                          MeshBuilder& mesh);
    static void BuildFaceLight(CubeFace face, const Map& map, Vector3i pos, MeshBuilder& mesh);
    static glm::vec4 GetVertexColor(const Map& map, Vector3i pos, glm::vec3 vertex, CubeFace face) {
        return SmoothVertexColor(map, pos, vertex, face);
    }

private:
    // Derived from the vertices, so the light corners follow when the shape changes.
    static constexpr FaceCorners corners = GetFaceCorners(vertices);
};
