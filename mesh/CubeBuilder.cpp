/*
 * Appends the visible faces of one cube, testing its six neighbours through the mesh's cell cache.
 * Geometry and light share one loop, so a light-only pass yields colours in the order the vertices
 * were written, as long as the blocks are unchanged.
 */
#include "mesh/CubeBuilder.h"

#include "mesh/BuildUtils.h"

void CubeBuilder::Build(Vector3i localPos, Vector3i worldPos, Map& map, MeshBuilder& mesh,
                        bool onlyLight) {
    CellScope scope(mesh.cells, map, worldPos);
    int cell = mesh.cells.IndexOf(worldPos);
    BlockData data = map.Decode(mesh.cells.Packed(cell));
    const auto& cube = static_cast<const Cube&>(*data.block);
    for (size_t i = 0; i < faces.size(); ++i) {
        // Hidden behind an opaque cube.
        if (mesh.cells.GetFlags(cell + steps[i]) & CellCache::OPAQUE_CUBE) continue;
        if (!onlyLight) BuildFace(faces[i], cube, data.direction, localPos, mesh);
        AddFaceLight(mesh, cell, corners[size_t(faces[i])]);
        // Follows AddFaceLight because it works on the colours that call has just added.
        RaiseFaceToEmission(mesh, cube.GetLight());
    }
}

void CubeBuilder::BuildFace(CubeFace face, const Cube& cube, BlockDirection direction,
                            glm::vec3 localPos, MeshBuilder& mesh) {
    std::vector<int>& list = mesh.GetIndices(cube.GetAtlasID());
    // Direction only chooses the texture: the corners and normals are not turned.
    TextureRect rect = cube.GetFace(face, direction);
    BuildUtils::AddFaceIndices(list, int(mesh.vertices.size()));
    BuildUtils::AddVertices(mesh, vertices[size_t(face)], localPos);
    const auto& n = normals[size_t(face)];
    mesh.normals.insert(mesh.normals.end(), n.begin(), n.end());
    BuildUtils::AddFaceUV(mesh, rect);
}

// Lights one face without testing whether it is visible; a cell with no block gets no emission.
void CubeBuilder::BuildFaceLight(CubeFace face, const Map& map, Vector3i pos, MeshBuilder& mesh) {
    CellScope scope(mesh.cells, map, pos);
    AddFaceLight(mesh, mesh.cells.IndexOf(pos), corners[size_t(face)]);
    if (const Block* block = map.GetBlock(pos).block) RaiseFaceToEmission(mesh, block->GetLight());
}
