// Culling throws out whole runs of boxes at once and settles whole regions
// in or out of view: what it finds must be what testing every renderer's own
// box finds, over random scenes of static and moving renderers, empty
// meshes, boxes that change, origin moves, and random views near and far.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "engine/Camera.h"
#include "engine/CameraMatrices.h"
#include "engine/EngineFixture.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneCulling.h"

namespace {

// Follows its object's visibility from the culling's calls alone.
struct Watcher : Component {
    bool seen = false;
    int wrongCalls = 0;  // told what it already knew
    void OnBecameVisible() override {
        wrongCalls += seen;
        seen = true;
    }
    void OnBecameInvisible() override {
        wrongCalls += !seen;
        seen = false;
    }
};

struct CullingRuns : EngineFixture {
    std::mt19937 random{11};
    SceneCulling culling;
    std::vector<MeshRenderer*> drawers;

    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    }
    glm::vec3 Anywhere() { return {Uniform(-200, 200), Uniform(0, 100), Uniform(-200, 200)}; }
    void SetMesh(MeshRenderer& r, bool empty, glm::vec3 at) {
        auto& mesh = r.gameObject().GetComponent<MeshFilter>()->mesh;
        mesh = std::make_unique<Mesh>();
        if (!empty) {
            std::vector<glm::vec3> corners{at, at + glm::vec3(Uniform(1, 16))};
            mesh->SetVertices(corners);
        }
        r.RefreshBounds();
    }
    // Every live renderer whose own box is in view, in scene order.
    std::vector<MeshRenderer*> Expected(const CameraView& view) {
        const Frustum frustum = Frustum::FromMatrix(view.viewProjection);
        std::vector<MeshRenderer*> out;
        for (MeshRenderer* r : drawers) {
            const Mesh& mesh = *r->filter()->mesh;
            if (mesh.vertexCount() == 0) continue;
            glm::vec3 lo, hi;
            WorldBounds(mesh, r->transform().localToWorld(), lo, hi);
            if (frustum.IntersectsBox(lo, hi)) out.push_back(r);
        }
        return out;
    }
};

}  // namespace

TEST_F(CullingRuns, FindTheSameRenderersAsTestingEachBox) {
    GameObject& cam = scene().CreateObject("cam");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    for (int i = 0; i < 300; ++i) {
        GameObject& o = scene().CreateObject("box");
        o.AddComponent<MeshFilter>();
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.isStatic = random() % 10 != 0;  // a few moving ones
        // Neighbours in the scene are neighbours in the world, as a column's chunks are.
        const glm::vec3 column(16.0f * float(i / 8 % 20) - 160, 0, 16.0f * float(i / 160) - 16);
        SetMesh(r, random() % 8 == 0, column + glm::vec3(0, 16.0f * float(i % 8), 0));
        drawers.push_back(&r);
    }
    std::vector<DrawItem> items;
    for (int round = 0; round < 60; ++round) {
        // Some boxes change between views, some far from their neighbours.
        for (int n = 0; n < 10; ++n)
            SetMesh(*drawers[random() % drawers.size()], random() % 8 == 0, Anywhere());
        cam.transform().localPosition = {Uniform(-100, 100), Uniform(0, 100), Uniform(-100, 100)};
        cam.transform().localRotation = glm::angleAxis(Uniform(0, 6.283f), glm::vec3(0, 1, 0)) *
                                        glm::angleAxis(Uniform(-1, 1), glm::vec3(1, 0, 0));
        const CameraView view = ComputeCameraView(*FindMainCamera(scene()), {160, 90});
        culling.Collect(scene(), view, items);
        std::vector<MeshRenderer*> got;
        for (const DrawItem& item : items) got.push_back(item.renderer);
        ASSERT_EQ(got, Expected(view)) << "round " << round;
    }
}

// A field of chunk columns seen from inside and from far off, so that
// regions lie wholly in view, wholly out and across its edge; now and then
// the origin moves (every static box made again), boxes move away or
// renderers go. Each object hears of each change of its visibility once.
TEST_F(CullingRuns, RegionsWhollyInOrOutFindTheSameRenderersAsTestingEachBox) {
    constexpr int COLUMNS = 14, HIGH = 6, ROUNDS = 300;
    GameObject& cam = scene().CreateObject("cam");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().farClip = 2000;
    for (int i = 0; i < COLUMNS * COLUMNS * HIGH; ++i) {
        GameObject& o = scene().CreateObject("chunk");
        o.AddComponent<MeshFilter>();
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        o.AddComponent<Watcher>();
        r.isStatic = random() % 20 != 0;
        const int column = i / HIGH;
        const glm::vec3 at(16.0f * float(column % COLUMNS - COLUMNS / 2), 16.0f * float(i % HIGH),
                           16.0f * float(column / COLUMNS - COLUMNS / 2));
        SetMesh(r, random() % 8 == 0, at);
        drawers.push_back(&r);
    }
    int settled[3] = {};  // rounds with a region wholly out, wholly in, across
    std::vector<DrawItem> items;
    size_t mostRegions = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        if (round % 50 == 7) scene().MoveOrigin({int(Uniform(-3, 3)) * 100, 0, 0});
        for (int n = 0; n < 4; ++n) {
            MeshRenderer& r = *drawers[random() % drawers.size()];
            SetMesh(r, random() % 8 == 0,
                    round % 2 ? Anywhere() : glm::vec3(r.transform().localPosition));
        }
        const float away = round % 3 == 0 ? Uniform(150, 600) : Uniform(0, 120);
        const float yaw = Uniform(0, 6.283f);
        cam.transform().localPosition = glm::vec3(-std::sin(yaw), 0.3f, -std::cos(yaw)) * away +
                                        glm::vec3(0, Uniform(0, 60), 0);
        cam.transform().localRotation =
            glm::angleAxis(yaw + Uniform(-0.6f, 0.6f), glm::vec3(0, 1, 0)) *
            glm::angleAxis(Uniform(-0.5f, 0.8f), glm::vec3(1, 0, 0));
        const CameraView view = ComputeCameraView(*FindMainCamera(scene()), {160, 90});
        culling.Update(scene(), &view, items);
        std::vector<MeshRenderer*> got;
        for (const DrawItem& item : items) got.push_back(item.renderer);
        const std::vector<MeshRenderer*> expected = Expected(view);
        ASSERT_EQ(got, expected) << "round " << round;
        const std::set<MeshRenderer*> inView(expected.begin(), expected.end());
        for (MeshRenderer* r : drawers) {
            const Watcher& w = *r->gameObject().GetComponent<Watcher>();
            ASSERT_EQ(w.seen, inView.count(r) == 1) << "round " << round;
            ASSERT_EQ(r->isVisible, w.seen);
            ASSERT_EQ(w.wrongCalls, 0);
        }
        if (round % 40 == 39 && !expected.empty()) {
            // One in view goes: the culling's reference to it reads as gone.
            MeshRenderer* gone = expected[random() % expected.size()];
            std::erase(drawers, gone);
            scene().Destroy(gone->gameObject());
            scene().FlushDestroyed();
        }
        const Frustum frustum = Frustum::FromMatrix(view.viewProjection);
        bool seen[3] = {};
        const auto& regions = scene().SyncedRendererBoxes().regions();
        mostRegions = std::max(mostRegions, regions.size());
        for (const RendererBoxes::Region& region : regions) {
            if (!region.members) continue;
            seen[!frustum.IntersectsBox(region.min, region.max) ? 0
                 : frustum.ContainsBox(region.min, region.max)  ? 1
                                                                : 2] = true;
        }
        for (int k = 0; k < 3; ++k) settled[k] += seen[k];
    }
    for (int k = 0; k < 3; ++k) EXPECT_GT(settled[k], ROUNDS / 10) << "kind " << k;
    // Regions left empty are given back: far fewer than boxes ever placed.
    EXPECT_LT(mostRegions, drawers.size() / 4);
}
