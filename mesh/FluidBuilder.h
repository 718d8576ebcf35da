#pragma once
#include "mesh/CubeBuilder.h"

// Geometry of a fluid cell: a full cube that shows only the faces toward air.
class FluidBuilder {
public:
    static constexpr FaceVertices vertices = CubeBuilder::vertices;
    static constexpr FaceVertices normals = CubeBuilder::normals;

    static void Build(Vector3i localPos, Vector3i worldPos, Map& map, MeshBuilder& mesh,
                      bool onlyLight);
    // Drawn only toward air: not toward blocks, nor toward other fluid.
    static bool IsFaceVisible(const Map& map, Vector3i nearPos) {
        return map.GetBlock(nearPos).IsEmpty();
    }
    static void BuildFace(CubeFace face, const Fluid& fluid, glm::vec3 localPos, MeshBuilder& mesh);
    static void BuildFaceLight(CubeFace face, const Map& map, Vector3i pos, MeshBuilder& mesh);
    static glm::vec4 GetVertexColor(const Map& map, Vector3i pos, glm::vec3 vertex, CubeFace face) {
        return SmoothVertexColor(map, pos, vertex, face);
    }

private:
    static constexpr FaceCorners corners = GetFaceCorners(vertices);
};
