// Culling throws out whole runs of boxes at once: what it finds must be what
// testing every renderer's own box finds, over random scenes of static and
// moving renderers, empty meshes, boxes that change, and random views.
#include <gtest/gtest.h>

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

struct CullingRuns : EngineFixture {
    std::mt19937 random{11};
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
        SceneCulling::Collect(scene(), view, items);
        std::vector<MeshRenderer*> got;
        for (const DrawItem& item : items) got.push_back(item.renderer);
        ASSERT_EQ(got, Expected(view)) << "round " << round;
    }
}
