#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "TempDir.h"
#include "backends/sdl/SdlBackend.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Transform.h"

// A world a million blocks out draws as it does at the origin: nothing far
// from the origin meets in one float product on the GPU.

namespace {

using namespace rendertest;

// Ground and three cubes before a camera looking a little down. Every place
// is a multiple of 1/16, so a float holds it exactly a million blocks out too.
void BuildScene(Scene& scene, glm::vec3 shift) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().localPosition = shift + glm::vec3(0.3125f, 1.625f, -3);
    cam.transform().localRotation = EulerDegrees(12, 7, 0);
    cam.AddComponent<Camera>();
    auto stone = BlockMaterial(Checker({150, 150, 150}, {110, 110, 110}));
    auto grass = BlockMaterial(Checker({80, 170, 60}, {60, 130, 45}));
    AddMesh(scene, "ground", GroundMesh(200, {1, 15}), {grass}, shift + glm::vec3(0, 0.5f, 40));
    for (float x : {-2.25f, 0.0f, 2.25f})
        AddMesh(scene, "cube", CubeMesh({1, 15}), {stone}, shift + glm::vec3(x, 1, 3));
}

std::shared_ptr<Texture> Draw(glm::vec3 shift, const std::string& name) {
    UseOffscreenVideo();
    TempDir tmp(name);
    Engine engine;
    engine.log.SetEcho(false);
    WindowOptions w;
    w.width = 320;
    w.height = 240;
    w.dataDir = tmp / "data";
    std::unique_ptr<Backend> backend = CreateSdlBackend(w, engine);
    engine.SetBackend(backend.get());
    engine.RegisterScene("Far", [shift](Scene& s) { BuildScene(s, shift); });
    engine.LoadScene("Far");
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);
    const auto file = tmp / "picture.png";
    if (!backend->SaveScreenshot(file.string())) return nullptr;
    return Texture::LoadPng(file);
}

TEST(FarPicture, AMillionBlocksOutTheSceneDrawsAsAtTheOrigin) {
    // A multiple of 16 near a million, where a float step is 1/16 block.
    constexpr float FAR = 62'496 * 16;
    const std::shared_ptr<Texture> near = Draw(glm::vec3(0.0f), "far-near");
    const std::shared_ptr<Texture> far = Draw({-FAR, 0, FAR}, "far-far");
    ASSERT_TRUE(near && far);
    ASSERT_EQ(near->rgba.size(), far->rgba.size());
    constexpr int CHANNEL_SLACK = 8;
    size_t differing = 0;
    for (size_t i = 0; i + 3 < near->rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(near->rgba[i + c]) - int(far->rgba[i + c])) > CHANNEL_SLACK) {
                ++differing;
                break;
            }
    // Edges may round a pixel either way; a shifted or wobbling scene moves
    // whole edges.
    EXPECT_LE(differing, near->rgba.size() / 4 / 200) << differing << " pixels differ";
}

}  // namespace
