#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Scene.h"
#include "engine/Texture.h"

// Test content drawn by hand: unit cubes wound clockwise from outside, as
// the block builders wind them, with light in the vertex colours.
namespace rendertest {

// Mesa and SDL set up for tests: no X server needed, shader cache in the build tree.
inline void UseOffscreenVideo() {
    std::filesystem::path cache = std::filesystem::path(VEXLINGS_TEST_TMP) / "mesa-cache";
    std::filesystem::create_directories(cache);
    setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

// A quiet engine (seed 1, no log echo) drawing into an offscreen window of
// `width` x `height`, its saved keys in `dataDir`; `regionDraws` and
// `multiDraw` as in WindowOptions.
struct OffscreenGame {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Backend> backend;  // goes first: reset it before the engine
};
OffscreenGame MakeOffscreenGame(int width, int height, const std::filesystem::path& dataDir,
                                bool regionDraws = true, bool multiDraw = true);

// A 16x16 two-tone checker, so textured surfaces show contrast.
std::shared_ptr<Texture> Checker(glm::u8vec3 a, glm::u8vec3 b);

// Light per face: block light and sun light levels 1..15.
struct Light {
    int block = 1, sun = 15;
};

// Six faces around the origin; face order -z, +z, -x, +x, +y, -y, each its
// own sub-mesh when `subMeshPerFace`, else all in sub-mesh 0.
std::unique_ptr<Mesh> CubeMesh(Light light, bool subMeshPerFace = false);
// A flat square of side `size` facing +y at height 0.
std::unique_ptr<Mesh> GroundMesh(float size, Light light);

std::shared_ptr<Material> BlockMaterial(std::shared_ptr<Texture> texture,
                                        Material::Blend blend = Material::Blend::Opaque);

GameObject& AddMesh(Scene& scene, const std::string& name, std::unique_ptr<Mesh> mesh,
                    std::vector<std::shared_ptr<Material>> materials, glm::vec3 position);

// Ground, three cubes (sunlit, dark, lamp-lit) and a camera looking along +z.
void BuildRenderScene(Scene& scene);
inline const glm::vec3 SUNLIT{-2.2f, 1.0f, 3.0f}, DARK{0.0f, 1.0f, 3.0f}, LAMP{2.2f, 1.0f, 3.0f};
// A cube with a red front (-z) and a blue back (+z): from the camera only red may show.
inline const glm::vec3 FRONT_BACK{0.0f, 2.6f, 3.0f};

}  // namespace rendertest
