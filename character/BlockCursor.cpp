#include "character/BlockCursor.h"

#include <array>
#include <vector>

#include "engine/Material.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"

namespace {

constexpr float HALF = 0.502f;      // just outside the block, so it never hides in it
constexpr float THICKNESS = 0.03f;  // bar width
// Two tones side by side along every edge, so one shows on dark blocks and
// the other on light ones: a dark line on the edge, a light one just outside.
constexpr glm::vec4 DARK{0.08f, 0.08f, 0.1f, 1.0f};
constexpr glm::vec4 LIGHT{0.95f, 0.95f, 0.88f, 1.0f};

// An axis-aligned box as 8 corners and 12 triangles.
void AddBox(glm::vec3 lo, glm::vec3 hi, std::vector<glm::vec3>& v, std::vector<int>& tris) {
    const int base = int(v.size());
    for (int i = 0; i < 8; ++i)
        v.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    // Two triangles per face, corners by bit index (x = 1, y = 2, z = 4).
    static constexpr std::array<std::array<int, 4>, 6> faces = {{
        {0, 2, 3, 1},  // -z
        {4, 5, 7, 6},  // +z
        {0, 4, 6, 2},  // -x
        {1, 3, 7, 5},  // +x
        {0, 1, 5, 4},  // -y
        {2, 6, 7, 3},  // +y
    }};
    for (const auto& f : faces) {
        for (int k : {0, 1, 2, 0, 2, 3}) tris.push_back(base + f[size_t(k)]);
    }
}

}  // namespace

std::unique_ptr<Mesh> BuildBlockCursorMesh() {
    std::vector<glm::vec3> v;
    std::vector<glm::vec4> colors;
    std::vector<int> tris;
    const float h = HALF, t = THICKNESS / 2;
    // Along each axis, four bars at the corners of the other two.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, w = (axis + 2) % 3;
        for (float su : {-h, h}) {
            for (float sw : {-h, h}) {
                glm::vec3 lo, hi;
                lo[axis] = -h - t;
                hi[axis] = h + t;
                lo[u] = su - t;
                hi[u] = su + t;
                lo[w] = sw - t;
                hi[w] = sw + t;
                AddBox(lo, hi, v, tris);
                colors.resize(v.size(), DARK);
                // The light bar beside it, one bar width further out.
                const float du = su < 0 ? -2 * t : 2 * t, dw = sw < 0 ? -2 * t : 2 * t;
                lo[u] += du;
                hi[u] += du;
                lo[w] += dw;
                hi[w] += dw;
                AddBox(lo, hi, v, tris);
                colors.resize(v.size(), LIGHT);
            }
        }
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->SetVertices(v);
    mesh->SetColors(colors);
    mesh->SetNormals(std::vector<glm::vec3>(v.size(), glm::vec3(0, 1, 0)));
    mesh->SetUVs(std::vector<glm::vec2>(v.size(), glm::vec2(0.5f)));
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(tris, 0);
    return mesh;
}

Template BlockCursorTemplate() {
    return {"Cursor", [](GameObject& root) {
                root.AddComponent<MeshFilter>().mesh = BuildBlockCursorMesh();
                auto material = std::make_shared<Material>();
                material->name = "Cursor";
                material->shader = "Unlit";  // the vertex colour is the colour
                // Drawn without face culling, so the bars' winding does not matter.
                material->blend = Material::Blend::AlphaTest;
                MeshRenderer& renderer = root.AddComponent<MeshRenderer>();
                renderer.materials = {material};
                renderer.castShadows = false;
                renderer.receiveShadows = false;
            }};
}
