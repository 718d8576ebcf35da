// The scene's origin: positions are relative to it, and moving it shifts the
// scene so that nothing moves in the world.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/OriginFollower.h"
#include "engine/Scene.h"

namespace {

// Keeps a place in scene coordinates, as a goal or a last position is kept.
struct Keeper : Component {
    glm::vec3 place{0.0f};
    void OnOriginMoved(const glm::vec3& by) override { place -= by; }
};

struct Origin : EngineFixture {};

TEST_F(Origin, MovingItShiftsRootsAndKeptPlacesButNotChildren) {
    GameObject& root = scene().CreateObject("root");
    root.transform().localPosition = {5.25f, 7, -3.5f};
    GameObject& child = scene().CreateObject("child", &root);
    child.transform().localPosition = {1, 2, 3};
    Keeper& keeper = child.AddComponent<Keeper>();
    keeper.place = {2.5f, 0, 1};
    const glm::dvec3 world = scene().WorldPosition(child.transform().position());

    const glm::ivec3 far(-1'000'000, 0, 999'984);
    scene().MoveOrigin(far);
    EXPECT_EQ(scene().origin(), far);
    EXPECT_EQ(child.transform().localPosition, glm::vec3(1, 2, 3)) << "children move with it";
    EXPECT_EQ(scene().WorldPosition(child.transform().position()), world);
    EXPECT_EQ(scene().WorldPosition(keeper.place), glm::dvec3(2.5, 0, 1));
    EXPECT_EQ(scene().LocalCell(-1'000'000, 4, 1'000'000), glm::vec3(0, 4, 16));

    // A million blocks out, a world position keeps its fraction exactly.
    const glm::dvec3 out(-999'999.3125, 64.5, 999'990.0078125);
    EXPECT_EQ(scene().WorldPosition(scene().LocalPosition(out)), out);
}

TEST_F(Origin, AStaticRendererIsCulledWhereItIsAfterAMove) {
    GameObject& o = scene().CreateObject("block");
    o.transform().localPosition = {32, 0, 48};
    auto& filter = o.AddComponent<MeshFilter>();
    filter.mesh = std::make_unique<Mesh>();
    filter.mesh->SetVertices(std::vector<glm::vec3>{{0, 0, 0}, {1, 1, 1}});
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.isStatic = true;
    engine.Frame(1.0 / 60);
    ASSERT_EQ(scene().SyncedRendererBoxes().boxes().at(0).min, glm::vec3(32, 0, 48));
    scene().MoveOrigin({16, 0, 16});
    EXPECT_EQ(scene().SyncedRendererBoxes().boxes().at(0).min, glm::vec3(16, 0, 32));
}

TEST_F(Origin, TheFollowerMovesItToItsChunkOnceFarEnough) {
    GameObject& walker = scene().CreateObject("walker");
    OriginFollower& follower = walker.AddComponent<OriginFollower>();
    follower.reach = 40;
    struct Step {
        glm::vec3 to;       // where the walker is put, in the scene
        glm::ivec3 origin;  // the origin after the frame
    } steps[] = {
        {{39.5f, 0, -40}, {0, 0, 0}},        // within reach on both axes
        {{41, 70, 3}, {32, 0, 0}},           // past it: the chunk of x 41; height stays 0
        {{-0.5f, 0, -40.5f}, {16, 0, -48}},  // x 31.5, z -40.5: the corner below both
    };
    for (const Step& s : steps) {
        walker.transform().localPosition = s.to;
        engine.Frame(1.0 / 60);
        EXPECT_EQ(scene().origin(), s.origin) << s.to.x << " " << s.to.z;
    }
    EXPECT_EQ(scene().WorldPosition(walker.transform().position()), glm::dvec3(31.5, 0, -40.5));
}

}  // namespace
