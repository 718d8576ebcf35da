/*
 * Empties the shared vertex and triangle lists between builds and hands their contents to a Mesh,
 * reusing the one passed in when there is one.
 */
#include "mesh/MeshBuilder.h"

void MeshBuilder::Clear() {
    vertices.clear();
    uv.clear();
    normals.clear();
    colors.clear();
    for (auto& list : indices) list.clear();
}

std::unique_ptr<Mesh> MeshBuilder::ToMesh(std::unique_ptr<Mesh> mesh) const {
    if (vertices.empty()) return nullptr;
    if (!mesh) mesh = std::make_unique<Mesh>();
    mesh->Clear();
    mesh->SetVertices(vertices);
    mesh->SetColors(colors);
    mesh->SetNormals(normals);
    mesh->SetUVs(uv);
    // An atlas without faces still gets its empty sub-mesh, so sub-mesh numbers keep matching the
    // list indices.
    mesh->SetSubMeshCount(int(indices.size()));
    for (size_t i = 0; i < indices.size(); ++i) mesh->SetTriangles(indices[i], int(i));
    return mesh;
}
