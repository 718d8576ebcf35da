/*
 * Stores, measures and unpacks mesh data held either as float arrays or as packed vertices with
 * quad lists. The packed flag picks the layout: SetPacked clears everything and turns it on, Clear
 * turns it off. Triangles and Unpacked branch on that flag and return the same form for both.
 * Geometry and colour changes bump separate versions, and ReleaseCpuData drops packed vertices and
 * lights while quads, counts and bounds remain.
 */
#include "engine/Mesh.h"

#include <algorithm>

void Mesh::Clear() {
    packedVertices_.clear();
    packedLights_.clear();
    quads_.clear();
    subMeshEnds_.clear();
    lightRecipe_.clear();
    vertexCount_ = 0;
    packed_ = released_ = false;
    vertices_.clear();
    colors_.clear();
    normals_.clear();
    uv_.clear();
    triangles_.clear();
    boundsMin_ = boundsMax_ = glm::vec3(0.0f);
    // The versions count on rather than restart, so a number noted before the clear does not match
    // the emptied mesh.
    ++geometryVersion_;
    ++colorVersion_;
}

void Mesh::SetVertices(std::span<const glm::vec3> v) {
    vertices_.assign(v.begin(), v.end());
    if (v.empty()) {
        boundsMin_ = boundsMax_ = glm::vec3(0.0f);
    } else {
        // Starts from the first vertex because starting from zero would stretch the box to the
        // origin: x values 3 and 5 give 3..5, not 0..5.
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
    // A negative count acts as zero. Shrinking drops the lists past the end.
    triangles_.resize(size_t(std::max(count, 0)));
    ++geometryVersion_;
}

void Mesh::SetTriangles(std::span<const int> indices, int subMesh) {
    if (subMesh < 0) return;
    // Grows on demand: setting sub-mesh 2 of an empty mesh leaves 0 and 1 as empty lists.
    if (size_t(subMesh) >= triangles_.size()) triangles_.resize(size_t(subMesh) + 1);
    triangles_[size_t(subMesh)].assign(indices.begin(), indices.end());
    ++geometryVersion_;
}

void Mesh::SetPacked(std::span<const PackedVertex> vertices, std::span<const PackedLight> lights,
                     const std::vector<std::vector<PackedQuad>>& quadLists, glm::vec3 boundsMin,
                     glm::vec3 boundsMax) {
    // Bumps both versions, so nothing below has to. It also empties the light recipe, which must
    // therefore be set after this call, and the spans must not view this mesh's own arrays.
    Clear();
    packed_ = true;
    // Exact sizes: the copy lives until the upload, or for good without a GPU.
    packedVertices_.assign(vertices.begin(), vertices.end());
    packedLights_.assign(lights.begin(), lights.end());
    size_t total = 0;
    for (const auto& list : quadLists) total += list.size();
    quads_.reserve(total);
    for (const auto& list : quadLists) {
        quads_.insert(quads_.end(), list.begin(), list.end());
        // Lists of 3 and 2 quads give ends 3 and 5, so sub-mesh 1 is quads 3 and 4.
        subMeshEnds_.push_back(uint32_t(quads_.size()));
    }
    vertexCount_ = vertices.size();
    boundsMin_ = boundsMin;
    boundsMax_ = boundsMax;
}

void Mesh::SetPackedLights(std::span<const PackedLight> lights) {
    packedLights_.assign(lights.begin(), lights.end());
    ++colorVersion_;
}

namespace {
// Empties and frees (assigning {} would keep the capacity).
template <class T>
void Free(std::vector<T>& v) {
    std::vector<T>().swap(v);
}
}  // namespace

void Mesh::ReleaseCpuData() {
    if (!packed_) return;
    // The quads stay: a light-only change sent into a shared buffer follows them.
    Free(packedVertices_);
    Free(packedLights_);
    released_ = true;
}

std::vector<int> Mesh::Triangles(int subMesh) const {
    if (!packed_) return GetTriangles(subMesh);
    std::vector<int> out;
    // A released mesh gives an empty list although its quads remain, as the vertices they index
    // are gone. A bad index is also empty here, while the general layout throws from at().
    if (subMesh < 0 || size_t(subMesh) >= subMeshEnds_.size() || released_) return out;
    size_t begin = subMesh == 0 ? 0 : subMeshEnds_[size_t(subMesh) - 1];
    size_t end = subMeshEnds_[size_t(subMesh)];
    out.reserve((end - begin) * 6);
    for (size_t q = begin; q < end; ++q) {
        // The top bit is the winding flag, the rest the first vertex. Quad 4 gives 6,5,4 and
        // 7,6,4, or reversed 4,6,7 and 4,5,6.
        int s = int(quads_[q] & ~packed::REVERSED);
        if (quads_[q] & packed::REVERSED)
            out.insert(out.end(), {s, s + 2, s + 3, s, s + 1, s + 2});
        else
            out.insert(out.end(), {s + 2, s + 1, s, s + 3, s + 2, s});
    }
    return out;
}

Mesh::Arrays Mesh::Unpacked() const {
    Arrays a;
    if (!packed_) {
        a.vertices = vertices_, a.normals = normals_, a.uv = uv_, a.colors = colors_;
        a.triangles = triangles_;
        return a;
    }
    for (const PackedVertex& v : packedVertices_) {
        a.vertices.push_back(packed::Position(v.position));
        a.normals.push_back(packed::NORMALS[size_t(packed::NormalIndex(v.position))]);
        a.uv.push_back({float(v.u) / packed::UV_SCALE, float(v.v) / packed::UV_SCALE});
    }
    for (PackedLight l : packedLights_) a.colors.push_back(packed::Color(l));
    for (int i = 0; i < subMeshCount(); ++i) a.triangles.push_back(Triangles(i));
    return a;
}

size_t Mesh::triangleCount() const {
    // The last end is the total quad count, at two triangles each, so this still works after a
    // release.
    if (packed_) return subMeshEnds_.empty() ? 0 : size_t(subMeshEnds_.back()) * 2;
    size_t n = 0;
    for (auto& t : triangles_) n += t.size() / 3;
    return n;
}

size_t Mesh::cpuBytes() const {
    // Capacity rather than size, since a cleared vector still holds its memory.
    size_t n = vertices_.capacity() * sizeof(glm::vec3) + colors_.capacity() * sizeof(glm::vec4) +
               normals_.capacity() * sizeof(glm::vec3) + uv_.capacity() * sizeof(glm::vec2) +
               packedVertices_.capacity() * sizeof(PackedVertex) +
               packedLights_.capacity() * sizeof(PackedLight) +
               quads_.capacity() * sizeof(PackedQuad) + subMeshEnds_.capacity() * sizeof(uint32_t) +
               lightRecipe_.capacity() * sizeof(uint32_t);
    for (const auto& t : triangles_) n += t.capacity() * sizeof(int);
    return n;
}
