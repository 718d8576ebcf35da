/*
 * Appends a plant's eight vertices and their colours to the mesh under construction, or the
 * colours alone when only light changed.
 */
#include "mesh/CrossBuilder.h"

#include "mesh/BuildUtils.h"

void CrossBuilder::Build(Vector3i localPos, Vector3i worldPos, Map& map, MeshBuilder& mesh,
                         bool onlyLight) {
    if (!onlyLight) BuildCross(localPos, worldPos, map, mesh);
    BuildCrossLight(map, worldPos, mesh);
}

void CrossBuilder::BuildCross(glm::vec3 localPos, Vector3i worldPos, const Map& map,
                              MeshBuilder& mesh) {
    // The cast is unchecked: the cell at worldPos must hold a Cross.
    const auto& cross = static_cast<const Cross&>(*map.GetBlock(worldPos).block);
    std::vector<int>& list = mesh.GetIndices(cross.GetAtlasID());
    // The size is read before the vertices go in, so it is the index of this plant's first vertex.
    BuildUtils::AddIndices(list, indices, int(mesh.vertices.size()));
    BuildUtils::AddVertices(mesh, vertices, localPos);
    mesh.normals.insert(mesh.normals.end(), normals.begin(), normals.end());
    // Once per quad, both with the same texture.
    BuildUtils::AddFaceUV(mesh, cross.GetFace());
    BuildUtils::AddFaceUV(mesh, cross.GetFace());
}

void CrossBuilder::BuildCrossLight(const Map& map, Vector3i pos, MeshBuilder& mesh) {
    glm::vec4 c = BuildUtils::GetBlockColor(map, pos);
    BuildUtils::AddFaceColor(mesh, c);
    BuildUtils::AddFaceColor(mesh, c);
}
