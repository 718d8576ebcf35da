#include "mesh/FluidBuilder.h"

void FluidBuilder::Build(Vector3i localPos, Vector3i worldPos, Map& map, MeshBuilder& mesh,
                         bool onlyLight) {
    const auto& fluid = static_cast<const Fluid&>(*map.GetBlock(worldPos).block);
    for (size_t i = 0; i < CubeBuilder::faces.size(); ++i) {
        if (!IsFaceVisible(map, worldPos + CubeBuilder::directions[i])) continue;
        CubeFace face = CubeBuilder::faces[i];
        if (!onlyLight) BuildFace(face, fluid, localPos, mesh);
        BuildFaceLight(face, map, worldPos, mesh);
    }
}

void FluidBuilder::BuildFace(CubeFace face, const Fluid& fluid, glm::vec3 localPos,
                             MeshBuilder& mesh) {
    std::vector<int>& list = mesh.GetIndices(fluid.GetAtlasID());
    BuildUtils::AddFaceIndices(list, int(mesh.vertices.size()));
    BuildUtils::AddVertices(mesh, vertices[size_t(face)], localPos);
    const auto& n = normals[size_t(face)];
    mesh.normals.insert(mesh.normals.end(), n.begin(), n.end());
    BuildUtils::AddFaceUV(mesh, fluid.face);
}

void FluidBuilder::BuildFaceLight(CubeFace face, const Map& map, Vector3i pos, MeshBuilder& mesh) {
    AddFaceLight(mesh, map, pos, corners[size_t(face)]);
}
