/*
 * Appends the faces of one fluid cell, using the cube builder's face order and neighbour steps but
 * its own corners. Light is added in the same loop as geometry, so both passes visit the faces in
 * the same order.
 */
#include "mesh/FluidBuilder.h"

#include "mesh/BuildUtils.h"

void FluidBuilder::Build(Vector3i localPos, Vector3i worldPos, Map& map, MeshBuilder& mesh,
                         bool onlyLight) {
    CellScope scope(mesh.cells, map, worldPos);
    int cell = mesh.cells.IndexOf(worldPos);
    const auto& fluid = static_cast<const Fluid&>(*map.Decode(mesh.cells.Packed(cell)).block);
    for (size_t i = 0; i < CubeBuilder::faces.size(); ++i) {
        // Only toward air.
        if (!(mesh.cells.GetFlags(cell + CubeBuilder::steps[i]) & CellCache::EMPTY)) continue;
        CubeFace face = CubeBuilder::faces[i];
        if (!onlyLight) BuildFace(face, fluid, localPos, mesh);
        AddFaceLight(mesh, cell, corners[size_t(face)]);
    }
}

void FluidBuilder::BuildFace(CubeFace face, const Fluid& fluid, glm::vec3 localPos,
                             MeshBuilder& mesh) {
    std::vector<int>& list = mesh.GetIndices(fluid.GetAtlasID());
    BuildUtils::AddFaceIndices(list, int(mesh.vertices.size()));
    BuildUtils::AddVertices(mesh, vertices[size_t(face)], localPos);
    const auto& n = normals[size_t(face)];
    mesh.normals.insert(mesh.normals.end(), n.begin(), n.end());
    // Every face shows the same texture, whatever the block's direction.
    BuildUtils::AddFaceUV(mesh, fluid.face);
}

void FluidBuilder::BuildFaceLight(CubeFace face, const Map& map, Vector3i pos, MeshBuilder& mesh) {
    CellScope scope(mesh.cells, map, pos);
    AddFaceLight(mesh, mesh.cells.IndexOf(pos), corners[size_t(face)]);
}
