/*
 * Stores copies of vertex attributes and per-sub-mesh index lists, and raises a version counter on
 * each change so that stale uploads can be told by comparing counters. Only SetVertices and Clear
 * touch the bounds; array lengths and indices are not checked against each other.
 */
#include "platform/Mesh.h"

#include <algorithm>

void Mesh::Clear() {
    vertices_.clear();
    colors_.clear();
    normals_.clear();
    uv_.clear();
    triangles_.clear();
    boundsMin_ = boundsMax_ = glm::vec3(0.0f);
    ++geometryVersion_;
    ++colorVersion_;
}

void Mesh::SetVertices(std::span<const glm::vec3> v) {
    vertices_.assign(v.begin(), v.end());
    if (v.empty()) {
        boundsMin_ = boundsMax_ = glm::vec3(0.0f);
    } else {
        // Starting from a real vertex keeps the origin out: x values 5 to 7 give bounds 5 to 7,
        // not 0 to 7.
        boundsMin_ = boundsMax_ = v[0];
        for (const glm::vec3& p : v) {
            boundsMin_ = glm::min(boundsMin_, p);
            boundsMax_ = glm::max(boundsMax_, p);
        }
    }
    ++geometryVersion_;
}

void Mesh::SetColors(std::span<const glm::vec4> c) {
    colors_.assign(c.begin(), c.end());
    ++colorVersion_;
}

void Mesh::SetNormals(std::span<const glm::vec3> n) {
    normals_.assign(n.begin(), n.end());
    ++geometryVersion_;
}

void Mesh::SetUVs(std::span<const glm::vec2> uv) {
    uv_.assign(uv.begin(), uv.end());
    ++geometryVersion_;
}

void Mesh::SetSubMeshCount(int count) {
    triangles_.resize(size_t(std::max(count, 0)));
    ++geometryVersion_;
}

void Mesh::SetTriangles(std::span<const int> indices, int subMesh) {
    if (subMesh < 0) return;
    if (size_t(subMesh) >= triangles_.size()) triangles_.resize(size_t(subMesh) + 1);
    triangles_[size_t(subMesh)].assign(indices.begin(), indices.end());
    ++geometryVersion_;
}

size_t Mesh::triangleCount() const {
    size_t n = 0;
    // Each list is divided on its own: lists of 5 and 4 indices count 1 + 1 = 2, not 9 / 3 = 3.
    for (auto& t : triangles_) n += t.size() / 3;
    return n;
}
