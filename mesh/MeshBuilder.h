#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "mesh/CellCache.h"
#include "platform/Mesh.h"

// Collects the faces of one chunk build: four parallel vertex lists and one
// triangle list per atlas. One builder is shared by every chunk build and
// keeps its capacity between builds.
class MeshBuilder {
public:
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;  // rgb: block light, a: sun light
    std::vector<std::vector<int>> indices;
    // Blocks and light around the chunk being built; empty outside chunk builds.
    CellCache cells;

    // The triangle list of sub-mesh `index`, growing the array to index + 1.
    std::vector<int>& GetIndices(int index) {
        if (index >= int(indices.size())) indices.resize(size_t(index) + 1);
        return indices[size_t(index)];
    }

    // Empties every list; the index array keeps its length.
    void Clear();

    // Writes the collected data into `mesh` (or a new one). With nothing
    // collected the given mesh is dropped and none is returned.
    std::unique_ptr<Mesh> ToMesh(std::unique_ptr<Mesh> mesh) const;
};
