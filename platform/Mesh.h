#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

// Backend-owned GPU copy of a mesh; freed with the mesh.
struct MeshGpuData {
    virtual ~MeshGpuData() = default;
};

// Vertex data with one triangle list per sub-mesh. Colours live in their own
// array with their own version, so a light-only change can upload them alone.
class Mesh {
public:
    void Clear();
    void SetVertices(std::span<const glm::vec3> v);
    void SetColors(std::span<const glm::vec4> c);
    void SetNormals(std::span<const glm::vec3> n);
    void SetUVs(std::span<const glm::vec2> uv);
    void SetSubMeshCount(int count);
    void SetTriangles(std::span<const int> indices, int subMesh);

    size_t vertexCount() const { return vertices_.size(); }
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec4>& colors() const { return colors_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    int subMeshCount() const { return int(triangles_.size()); }
    const std::vector<int>& GetTriangles(int subMesh) const { return triangles_.at(subMesh); }
    size_t triangleCount() const;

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
    glm::vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
    uint64_t geometryVersion_ = 0;
    uint64_t colorVersion_ = 0;
};
