/*
 * Appends a cactus cell to a chunk mesh, face by face in the order of the cube's face table. Build
 * tests each face against the neighbour's flags, lets BuildFace add indices, vertices, normals and
 * texture coordinates, then adds the face's light. BuildFaceLight adds the light of one face
 * alone, without a visibility test.
 */
#include "mesh/CactusBuilder.h"

#include "mesh/BuildUtils.h"

void CactusBuilder::Build(Vector3i localPos, Vector3i worldPos, Map& map, MeshBuilder& mesh,
                          bool onlyLight) {
    CellScope scope(mesh.cells, map, worldPos);
    int cell = mesh.cells.IndexOf(worldPos);
    // The cast is unchecked, so the cell at worldPos must hold a cactus.
    const auto& cactus = static_cast<const Cactus&>(*map.Decode(mesh.cells.Packed(cell)).block);
    for (size_t i = 0; i < CubeBuilder::faces.size(); ++i) {
        CubeFace face = CubeBuilder::faces[i];
        // Sides always show; top and bottom hide against opaque cubes and cacti.
        bool capped = face == CubeFace::Top || face == CubeFace::Bottom;
        uint8_t near = mesh.cells.GetFlags(cell + CubeBuilder::steps[i]);
        if (capped && (near & (CellCache::OPAQUE_CUBE | CellCache::CACTUS))) continue;
        // A light-only pass walks the same faces in the same order, so its colours line up with
        // the vertices of an earlier full build.
        if (!onlyLight) BuildFace(face, cactus, localPos, mesh);
        AddFaceLight(mesh, cell, corners[size_t(face)]);
    }
}

void CactusBuilder::BuildFace(CubeFace face, const Cactus& cactus, glm::vec3 localPos,
                              MeshBuilder& mesh) {
    std::vector<int>& list = mesh.GetIndices(cactus.GetAtlasID());
    // Indices go in before the vertices, since they start at the current vertex count: with 8
    // vertices present the face gets 10, 9, 8, 11, 10, 8.
    BuildUtils::AddFaceIndices(list, int(mesh.vertices.size()));
    BuildUtils::AddVertices(mesh, vertices[size_t(face)], localPos);
    const auto& n = normals[size_t(face)];
    mesh.normals.insert(mesh.normals.end(), n.begin(), n.end());
    BuildUtils::AddFaceUV(mesh, cactus.GetFace(face));
}

void CactusBuilder::BuildFaceLight(CubeFace face, const Map& map, Vector3i pos, MeshBuilder& mesh) {
    CellScope scope(mesh.cells, map, pos);
    AddFaceLight(mesh, mesh.cells.IndexOf(pos), corners[size_t(face)]);
}
