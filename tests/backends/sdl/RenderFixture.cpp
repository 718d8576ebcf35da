/*
 * Builds small scenes by hand, and an engine with an offscreen window to draw them in.
 * MakeOffscreenGame joins engine and backend for callers that fill their own scene. The mesh
 * makers share one path: AddQuad appends a face to common vertex arrays, Color turns light levels
 * into a vertex colour, and ToMesh hands the arrays to a Mesh. AddMesh puts a mesh and its
 * materials on an object, and BuildRenderScene combines these into a fixed scene.
 */
#include "RenderFixture.h"

#include "backends/sdl/SdlBackend.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"

namespace rendertest {

OffscreenGame MakeOffscreenGame(int width, int height, const std::filesystem::path& dataDir,
                                bool regionDraws, bool multiDraw) {
    // The environment must be set before the backend is made, since SDL picks its video driver
    // when video starts.
    UseOffscreenVideo();
    EngineConfig config;
    config.seed = 1;
    config.echoLog = false;
    OffscreenGame g;
    g.engine = std::make_unique<Engine>(config);
    WindowOptions w;
    w.width = width;
    w.height = height;
    w.dataDir = dataDir;
    w.regionDraws = regionDraws;
    w.multiDraw = multiDraw;
    // Engine and backend refer to each other from here on. Both live on the heap, so moving the
    // OffscreenGame moves neither and the links stay good.
    g.backend = CreateSdlBackend(w, *g.engine);
    g.engine->SetBackend(g.backend.get());
    return g;
}

std::shared_ptr<Texture> Checker(glm::u8vec3 a, glm::u8vec3 b) {
    auto t = std::make_shared<Texture>();
    t->width = t->height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Squares are 4 texels wide: texel (0, 0) gives 0 and takes b, texel (4, 0) gives 1
            // and takes a.
            glm::u8vec3 c = ((x / 4 + y / 4) % 2) ? a : b;
            t->rgba.insert(t->rgba.end(), {c.x, c.y, c.z, 255});
        }
    return t;
}

namespace {

struct Face {
    glm::vec3 normal, u, v;
};
// In each row cross(v, u) equals the normal; for the first, (0,1,0) x (1,0,0) = (0,0,-1). A row
// with the opposite sign would still be wound rightly, as AddQuad tests it.
const Face FACES[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

// Appends one quad wound clockwise as seen from the side its normal points to.
void AddQuad(std::vector<glm::vec3>& pos, std::vector<glm::vec3>& nrm, std::vector<glm::vec2>& uv,
             std::vector<glm::vec4>& col, std::vector<int>& idx, glm::vec3 center, const Face& f,
             float half, glm::vec4 light) {
    // Indices count from the start of the shared arrays, so the offset is taken before the corners
    // are added.
    int base = int(pos.size());
    glm::vec3 corners[4] = {center - f.u * half - f.v * half, center - f.u * half + f.v * half,
                            center + f.u * half + f.v * half, center + f.u * half - f.v * half};
    glm::vec2 tex[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        pos.push_back(corners[i]);
        nrm.push_back(f.normal);
        // Large quads repeat the texture: the ground's half of 100 gives coordinates 0 to 100 over
        // 200 units, a cube's 0.5 gives 0 to 1.
        uv.push_back(tex[i] * std::max(1.0f, half));
        col.push_back(light);
    }
    // Left-handed axes: a clockwise triangle's cross product points outwards.
    glm::vec3 c = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (glm::dot(c, f.normal) > 0)
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

glm::vec4 Color(Light l) {
    // Block light goes into red, green and blue, sun light into alpha, so {1, 15} becomes (1/15,
    // 1/15, 1/15, 1).
    return {float(l.block) / 15, float(l.block) / 15, float(l.block) / 15, float(l.sun) / 15};
}

std::unique_ptr<Mesh> ToMesh(std::vector<glm::vec3>& pos, std::vector<glm::vec3>& nrm,
                             std::vector<glm::vec2>& uv, std::vector<glm::vec4>& col,
                             std::vector<std::vector<int>>& subs) {
    auto m = std::make_unique<Mesh>();
    m->SetVertices(pos);
    m->SetColors(col);
    m->SetNormals(nrm);
    m->SetUVs(uv);
    m->SetSubMeshCount(int(subs.size()));
    for (size_t i = 0; i < subs.size(); ++i) m->SetTriangles(subs[i], int(i));
    return m;
}

}  // namespace

// Four vertices per face, 24 in all, because normals and texture corners differ between faces that
// meet. The cube reaches from -0.5 to 0.5.
std::unique_ptr<Mesh> CubeMesh(Light light, bool subMeshPerFace) {
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> col;
    std::vector<std::vector<int>> subs(subMeshPerFace ? 6 : 1);
    for (int f = 0; f < 6; ++f)
        AddQuad(pos, nrm, uv, col, subs[subMeshPerFace ? size_t(f) : 0], FACES[f].normal * 0.5f,
                FACES[f], 0.5f, Color(light));
    return ToMesh(pos, nrm, uv, col, subs);
}

std::unique_ptr<Mesh> GroundMesh(float size, Light light) {
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> col;
    std::vector<std::vector<int>> subs(1);
    AddQuad(pos, nrm, uv, col, subs[0], {0, 0, 0}, FACES[4], size / 2, Color(light));
    return ToMesh(pos, nrm, uv, col, subs);
}

std::shared_ptr<Material> BlockMaterial(std::shared_ptr<Texture> texture, Material::Blend blend) {
    auto m = std::make_shared<Material>();
    m->mainTexture = std::move(texture);
    m->blend = blend;
    return m;
}

GameObject& AddMesh(Scene& scene, const std::string& name, std::unique_ptr<Mesh> mesh,
                    std::vector<std::shared_ptr<Material>> materials, glm::vec3 position) {
    GameObject& o = scene.CreateObject(name);
    o.transform().localPosition = position;
    o.AddComponent<MeshFilter>().mesh = std::move(mesh);
    auto& r = o.AddComponent<MeshRenderer>();
    r.materials = std::move(materials);
    r.castShadows = r.receiveShadows = false;
    return o;
}

void BuildRenderScene(Scene& scene) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().localPosition = {0, 1.6f, -3};
    cam.transform().localRotation = EulerDegrees(12, 0, 0);  // a little down
    cam.AddComponent<Camera>();

    auto stone = BlockMaterial(Checker({150, 150, 150}, {110, 110, 110}));
    auto grass = BlockMaterial(Checker({80, 170, 60}, {60, 130, 45}));
    // The ground lies at height 0.5 and the three cubes are centred at 1, so they stand on it.
    AddMesh(scene, "ground", GroundMesh(200, {1, 15}), {grass}, {0, 0.5f, 40});
    AddMesh(scene, "sunlit", CubeMesh({1, 15}), {stone}, SUNLIT);
    AddMesh(scene, "dark", CubeMesh({1, 1}), {stone}, DARK);
    AddMesh(scene, "lamp", CubeMesh({15, 1}), {stone}, LAMP);
    auto red = BlockMaterial(Checker({230, 30, 30}, {200, 20, 20}));
    auto blue = BlockMaterial(Checker({30, 30, 230}, {20, 20, 200}));
    // Materials go by sub-mesh in face order, so red lands on -z and blue on +z.
    AddMesh(scene, "frontback", CubeMesh({1, 15}, true), {red, blue, stone, stone, stone, stone},
            FRONT_BACK);
}

}  // namespace rendertest
