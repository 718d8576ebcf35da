#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/PackedVertex.h"

// Backend-owned GPU copy of a mesh; freed with the mesh.
struct MeshGpuData {
    virtual ~MeshGpuData() = default;
};

// Vertex data with one triangle list per sub-mesh, in one of two layouts: the
// general one (float arrays, what box models and the cursor use) or the
// chunk one (PackedVertex.h: 10 bytes a vertex, a quad list per sub-mesh).
// Colours live in their own array with their own version, so a light-only
// change can upload them alone. A chunk mesh may drop its CPU copy once the
// GPU has it: counts, bounds, versions and the quad lists stay.
class Mesh {
public:
    void Clear();
    void SetVertices(std::span<const glm::vec3> v);
    void SetColors(std::span<const glm::vec4> c);
    void SetNormals(std::span<const glm::vec3> n);
    void SetUVs(std::span<const glm::vec2> uv);
    void SetSubMeshCount(int count);
    void SetTriangles(std::span<const int> indices, int subMesh);

    // The chunk layout: one quad list per sub-mesh, kept back to back with
    // sub-mesh i's ending at subMeshEnds()[i]. Replaces whatever the mesh held.
    void SetPacked(std::span<const PackedVertex> vertices, std::span<const PackedLight> lights,
                   const std::vector<std::vector<PackedQuad>>& quadLists, glm::vec3 boundsMin,
                   glm::vec3 boundsMax);
    void SetPackedLights(std::span<const PackedLight> lights);
    // Words a chunk builder keeps beside the chunk layout to redo only its
    // light later; opaque here, and kept when the CPU copy goes.
    void SetLightRecipe(std::span<const uint32_t> words) {
        lightRecipe_.assign(words.begin(), words.end());
    }
    const std::vector<uint32_t>& lightRecipe() const { return lightRecipe_; }
    bool isPacked() const { return packed_; }
    const std::vector<PackedVertex>& packedVertices() const { return packedVertices_; }
    const std::vector<PackedLight>& packedLights() const { return packedLights_; }
    const std::vector<PackedQuad>& quads() const { return quads_; }
    const std::vector<uint32_t>& subMeshEnds() const { return subMeshEnds_; }
    // Set by chunk builds: a backend frees the CPU copy after uploading it.
    bool releaseAfterUpload = false;
    void ReleaseCpuData();
    bool cpuDataReleased() const { return released_; }
    // Bytes held by the CPU copy.
    size_t cpuBytes() const;

    size_t vertexCount() const { return packed_ ? vertexCount_ : vertices_.size(); }
    // General layout only (empty for a chunk mesh; see Unpacked).
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec4>& colors() const { return colors_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    const std::vector<int>& GetTriangles(int subMesh) const { return triangles_.at(subMesh); }
    int subMeshCount() const { return int(packed_ ? subMeshEnds_.size() : triangles_.size()); }
    size_t triangleCount() const;

    // Either layout as the general one's values (chunk meshes unpacked),
    // for tests and tools; empty once the CPU copy is gone.
    struct Arrays {
        std::vector<glm::vec3> vertices, normals;
        std::vector<glm::vec2> uv;
        std::vector<glm::vec4> colors;
        std::vector<std::vector<int>> triangles;
    };
    Arrays Unpacked() const;
    // Sub-mesh `subMesh`'s triangle list in either layout.
    std::vector<int> Triangles(int subMesh) const;

    // Local bounds of the vertices; empty mesh: both zero.
    glm::vec3 boundsMin() const { return boundsMin_; }
    glm::vec3 boundsMax() const { return boundsMax_; }

    // Bumped on every change of positions/normals/uv/indices, or of colours.
    uint64_t geometryVersion() const { return geometryVersion_; }
    uint64_t colorVersion() const { return colorVersion_; }

    mutable std::unique_ptr<MeshGpuData> gpu;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec4> colors_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uv_;
    std::vector<std::vector<int>> triangles_;
    std::vector<PackedVertex> packedVertices_;
    std::vector<PackedLight> packedLights_;
    std::vector<PackedQuad> quads_;
    std::vector<uint32_t> subMeshEnds_;
    std::vector<uint32_t> lightRecipe_;
    size_t vertexCount_ = 0;
    bool packed_ = false;
    bool released_ = false;
    glm::vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
    uint64_t geometryVersion_ = 0;
    uint64_t colorVersion_ = 0;
};
