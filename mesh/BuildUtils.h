#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "mesh/MeshBuilder.h"
#include "world/Block.h"
#include "world/Map.h"
#include "world/Vector3i.h"

// Small helpers the block builders share to append one face or one cell's light.
class BuildUtils {
public:
    static void AddIndices(std::vector<int>& list, std::span<const int> indices, int offset) {
        for (int i : indices) list.push_back(i + offset);
    }
    static void AddVertices(MeshBuilder& mesh, std::span<const glm::vec3> vertices,
                            glm::vec3 offset) {
        for (const glm::vec3& v : vertices) mesh.vertices.push_back(v + offset);
    }
    static void AddFaceNormal(MeshBuilder& mesh, glm::vec3 normal) {
        mesh.normals.insert(mesh.normals.end(), 4, normal);
    }
    static void AddFaceColor(MeshBuilder& mesh, glm::vec4 color) {
        mesh.colors.insert(mesh.colors.end(), 4, color);
    }
    // Corner k belongs to vertex k of the face tables: (xMax, yMin), (xMax, yMax),
    // (xMin, yMax), (xMin, yMin).
    // The corners sit a hair inside the rectangle: a coordinate interpolated
    // right at a face's edge can round past it and sample the next tile, or
    // wrap to the atlas's far side, showing as a thin line along block edges.
    static constexpr float kUVInset = 1.0f / 256.0f;  // of the rectangle's size
    static void AddFaceUV(MeshBuilder& mesh, const TextureRect& r) {
        float dx = r.width * kUVInset, dy = r.height * kUVInset;
        float xMin = r.x + dx, yMin = r.y + dy;
        float xMax = r.x + r.width - dx, yMax = r.y + r.height - dy;
        mesh.uv.push_back({xMax, yMin});
        mesh.uv.push_back({xMax, yMax});
        mesh.uv.push_back({xMin, yMax});
        mesh.uv.push_back({xMin, yMin});
    }
    // Triangles (2, 1, 0) and (3, 2, 0) of the quad starting at `start`.
    static void AddFaceIndices(std::vector<int>& list, int start) {
        int q[6] = {start + 2, start + 1, start, start + 3, start + 2, start};
        list.insert(list.end(), q, q + 6);
    }

    // Light of one cell as a colour: block light in rgb, sun light in alpha, each / 15.
    static glm::vec4 GetBlockColor(const Map& map, int x, int y, int z) {
        return GetBlockColor(map.GetLightmap().GetLight(x, y, z),
                             map.GetSunLightmap().GetLight(x, y, z));
    }
    static glm::vec4 GetBlockColor(const Map& map, Vector3i pos) {
        return GetBlockColor(map, pos.x, pos.y, pos.z);
    }
    static glm::vec4 GetBlockColor(uint8_t light, uint8_t sun) {
        float l = float(light) / 15.0f;
        return {l, l, l, float(sun) / 15.0f};
    }
};
