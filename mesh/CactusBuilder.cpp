#include "mesh/CactusBuilder.h"

void CactusBuilder::Build(Vector3i localPos, Vector3i worldPos, Map& map, MeshBuilder& mesh,
                          bool onlyLight) {
    const auto& cactus = static_cast<const Cactus&>(*map.GetBlock(worldPos).block);
    for (size_t i = 0; i < CubeBuilder::faces.size(); ++i) {
        CubeFace face = CubeBuilder::faces[i];
        if (!IsFaceVisible(map, face, worldPos + CubeBuilder::directions[i])) continue;
        if (!onlyLight) BuildFace(face, cactus, localPos, mesh);
        BuildFaceLight(face, map, worldPos, mesh);
    }
}

void CactusBuilder::BuildFace(CubeFace face, const Cactus& cactus, glm::vec3 localPos,
                              MeshBuilder& mesh) {
    std::vector<int>& list = mesh.GetIndices(cactus.GetAtlasID());
    BuildUtils::AddFaceIndices(list, int(mesh.vertices.size()));
    BuildUtils::AddVertices(mesh, vertices[size_t(face)], localPos);
    const auto& n = normals[size_t(face)];
    mesh.normals.insert(mesh.normals.end(), n.begin(), n.end());
    BuildUtils::AddFaceUV(mesh, cactus.GetFace(face));
}

void CactusBuilder::BuildFaceLight(CubeFace face, const Map& map, Vector3i pos, MeshBuilder& mesh) {
    AddFaceLight(mesh, map, pos, corners[size_t(face)]);
}
