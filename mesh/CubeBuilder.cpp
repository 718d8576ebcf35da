#include "mesh/CubeBuilder.h"

#include "mesh/BuildUtils.h"

void CubeBuilder::Build(Vector3i localPos, Vector3i worldPos, Map& map, MeshBuilder& mesh,
                        bool onlyLight) {
    BlockData data = map.GetBlock(worldPos);
    const auto& cube = static_cast<const Cube&>(*data.block);
    for (size_t i = 0; i < faces.size(); ++i) {
        if (!IsFaceVisible(map, worldPos + directions[i])) continue;
        if (!onlyLight) BuildFace(faces[i], cube, data.direction, localPos, mesh);
        BuildFaceLight(faces[i], map, worldPos, mesh);
    }
}

void CubeBuilder::BuildFace(CubeFace face, const Cube& cube, BlockDirection direction,
                            glm::vec3 localPos, MeshBuilder& mesh) {
    std::vector<int>& list = mesh.GetIndices(cube.GetAtlasID());
    TextureRect rect = cube.GetFace(face, direction);
    BuildUtils::AddFaceIndices(list, int(mesh.vertices.size()));
    BuildUtils::AddVertices(mesh, vertices[size_t(face)], localPos);
    const auto& n = normals[size_t(face)];
    mesh.normals.insert(mesh.normals.end(), n.begin(), n.end());
    BuildUtils::AddFaceUV(mesh, rect);
}

void CubeBuilder::BuildFaceLight(CubeFace face, const Map& map, Vector3i pos, MeshBuilder& mesh) {
    AddFaceLight(mesh, map, pos, corners[size_t(face)]);
}
