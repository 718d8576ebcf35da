/*
 * Turns lists of coloured boxes into one mesh and hangs that mesh, with a fresh material, on a
 * game object. Each box adds 24 vertices and 36 indices, as corners are not shared between faces
 * and each face keeps a flat normal. The outline reuses the same builder on a grown copy of the
 * boxes with the winding reversed.
 */
#include "scenes/BoxModel.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"

std::unique_ptr<Mesh> BuildBoxMesh(std::span<const BoxPart> parts, bool inward) {
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uv;
    std::vector<int> indices;
    const glm::vec3 faces[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const BoxPart& part : parts) {
        const glm::vec3 half = part.size * 0.5f;
        for (const glm::vec3& n : faces) {
            // Clockwise seen from outside (front faces in the game's axes):
            // with u = n x v, corners go -u+v, u+v, u-v, -u-v.
            glm::vec3 v = n.y != 0 ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
            // Both u and v are unit axis vectors, so multiplying by half below picks out the half
            // extent along that axis. For n = -x, u flips sign too, which keeps the winding the
            // same on opposite faces.
            glm::vec3 u = glm::cross(n, v);
            const glm::vec3 c = part.center + n * half;
            const glm::vec3 hu = u * half, hv = v * half;
            const int base = int(vertices.size());
            for (glm::vec3 corner : {-hu + hv, hu + hv, hu - hv, -hu - hv}) {
                vertices.push_back(c + corner);
                normals.push_back(n);
                colors.push_back(part.color);
                uv.push_back({0.5f, 0.5f});
            }
            // INWARD swaps the last two corners of each triangle. Only the winding changes: the
            // normals still point outward.
            static constexpr int OUTWARD[6] = {0, 1, 2, 0, 2, 3}, INWARD[6] = {0, 2, 1, 0, 3, 2};
            for (int i : inward ? INWARD : OUTWARD) indices.push_back(base + i);
        }
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetColors(colors);
    mesh->SetUVs(uv);
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(indices, 0);
    return mesh;
}

void AddBoxModel(GameObject& o, std::span<const BoxPart> parts, bool unlit) {
    o.AddComponent<MeshFilter>().mesh = BuildBoxMesh(parts);
    auto material = std::make_shared<Material>();
    material->name = o.name();
    material->shader = unlit ? "Unlit" : "Lit";
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.materials.push_back(std::move(material));
}

void AddBoxOutline(GameObject& o, std::span<const BoxPart> parts, glm::vec4 color, float margin) {
    // The span is read-only and may be shared with the visible model, so the boxes are grown in a
    // copy.
    std::vector<BoxPart> hull(parts.begin(), parts.end());
    for (BoxPart& part : hull) {
        // Twice the margin, because size spans both sides: 0.8 with a margin of 0.06 becomes 0.92,
        // moving each face out by 0.06.
        part.size += glm::vec3(2 * margin);
        part.color = color;
    }
    GameObject& outline = o.scene().CreateObject("Outline", &o);
    outline.AddComponent<MeshFilter>().mesh = BuildBoxMesh(hull, true);
    auto material = std::make_shared<Material>();
    material->name = "Outline";
    material->shader = "Unlit";
    MeshRenderer& r = outline.AddComponent<MeshRenderer>();
    r.materials.push_back(std::move(material));
    r.castShadows = false;
    r.receiveShadows = false;
}
