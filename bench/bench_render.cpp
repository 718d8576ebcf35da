// The renderer's CPU side: finding the chunk renderers inside the view.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneCulling.h"

namespace {

// A loaded world's worth of chunk objects: 21x21 columns of 6 chunks, each
// with a chunk-sized mesh, and a camera in the middle looking along +z.
void BuildChunks(Scene& scene) {
    GameObject& cam = scene.CreateObject("cam");
    cam.SetTag("MainCamera");
    cam.transform().localPosition = {8, 60, 8};
    cam.AddComponent<Camera>();
    GameObject& map = scene.CreateObject("Map");
    std::vector<glm::vec3> corners = {
        {-0.5f, -0.5f, -0.5f}, {15.5f, 15.5f, 15.5f}, {15.5f, -0.5f, 0}};
    for (int x = -10; x <= 10; ++x)
        for (int z = -10; z <= 10; ++z)
            for (int y = 0; y < 6; ++y) {
                GameObject& o = scene.CreateObject("chunk", &map);
                o.transform().localPosition = glm::vec3(16 * x, 16 * y, 16 * z);
                auto& mesh = o.AddComponent<MeshFilter>().mesh;
                mesh = std::make_unique<Mesh>();
                mesh->SetVertices(corners);
                o.AddComponent<MeshRenderer>().isStatic = true;  // as chunks are
            }
}

void BM_CullChunkRenderers(benchmark::State& state) {
    Engine engine;
    engine.log.SetEcho(false);
    engine.RegisterScene("B", BuildChunks);
    engine.LoadScene("B");
    CameraView view = ComputeCameraView(*FindMainCamera(engine.scene()), {1280, 720});
    std::vector<DrawItem> items;
    SceneCulling culling;
    for (auto _ : state) {
        culling.Collect(engine.scene(), view, items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["renderers"] = double(21 * 21 * 6);
    state.counters["in_view"] = double(items.size());
}
BENCHMARK(BM_CullChunkRenderers)->Unit(benchmark::kMicrosecond);

// The game's culling: the list, the in-view marks and the callbacks, with
// the camera turning a degree a frame so that chunks come and go at the edges.
void BM_CullAndMarkChunkRenderers(benchmark::State& state) {
    Engine engine;
    engine.log.SetEcho(false);
    engine.RegisterScene("B", BuildChunks);
    engine.LoadScene("B");
    Camera& camera = *FindMainCamera(engine.scene());
    std::vector<DrawItem> items;
    SceneCulling culling;
    float yaw = 0;
    for (auto _ : state) {
        yaw += 1.0f;
        camera.transform().localRotation = EulerDegrees(10, yaw, 0);
        const CameraView view = ComputeCameraView(camera, {1280, 720});
        culling.Update(engine.scene(), &view, items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["in_view"] = double(items.size());
}
BENCHMARK(BM_CullAndMarkChunkRenderers)->Unit(benchmark::kMicrosecond);

// A chunk comes and one goes each frame, as while walking: the box list
// follows the scene's renderers again.
void BM_RendererBoxesAfterAChunkComesAndGoes(benchmark::State& state) {
    Engine engine;
    engine.log.SetEcho(false);
    engine.RegisterScene("B", BuildChunks);
    engine.LoadScene("B");
    Scene& scene = engine.scene();
    GameObject* map = scene.Find("Map");
    std::vector<glm::vec3> corners = {{-0.5f, -0.5f, -0.5f}, {15.5f, 15.5f, 15.5f}};
    std::vector<GameObject*> added;
    for (auto _ : state) {
        state.PauseTiming();
        GameObject& o = scene.CreateObject("chunk", map);
        o.AddComponent<MeshFilter>().mesh = std::make_unique<Mesh>();
        o.GetComponent<MeshFilter>()->mesh->SetVertices(corners);
        o.AddComponent<MeshRenderer>().isStatic = true;
        added.push_back(&o);
        if (added.size() > 8) {
            scene.Destroy(*added.front());
            added.erase(added.begin());
        }
        scene.FlushDestroyed();
        state.ResumeTiming();
        benchmark::DoNotOptimize(scene.SyncedRendererBoxes().boxes().data());
    }
    state.counters["renderers"] = double(scene.Renderers().size());
}
BENCHMARK(BM_RendererBoxesAfterAChunkComesAndGoes)->Unit(benchmark::kMicrosecond);

}  // namespace
