/*
 * Checks transforms, trigger callbacks and raycasts against hand-worked results, with a fresh
 * quiet Engine in each test. The transform tests write local values and read the derived ones at
 * once, with no frame run in between. The trigger test moves a collider and then runs Frame to
 * raise the callbacks its listeners count; its raycasts come last and depend on where those moves
 * left the walker.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/Engine.h"
#include "support/QuietConfig.h"

namespace {
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}
}  // namespace

TEST(Transform, ChildFollowsParentPositionRotationAndScale) {
    Engine engine{QuietConfig()};
    GameObject& parent = engine.scene().CreateObject("p");
    GameObject& child = engine.scene().CreateObject("c", &parent);
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    parent.transform().localScale = glm::vec3(2);
    // Scale applies first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns
    // to (2, 0, 0) and moves to (12, 0, 0).
    child.transform().localPosition = {0, 0, 1};
    // Turning +90° about y takes +z to +x.
    EXPECT_TRUE(Near(child.transform().position(), {12, 0, 0}));
    EXPECT_TRUE(Near(parent.transform().forward(), {1, 0, 0}));
    // The world position goes back through the parent: less (10, 0, 0) it is (0, 4, 0), the turn
    // about y leaves that alone, and halving gives (0, 2, 0).
    child.transform().SetPosition({10, 4, 0});
    EXPECT_TRUE(Near(child.transform().localPosition, {0, 2, 0}));
}

TEST(Transform, LookAtTurnsForwardTowardThePoint) {
    Engine engine{QuietConfig()};
    Transform& t = engine.scene().CreateObject("eye").transform();
    t.localPosition = {1, 2, 3};
    for (glm::vec3 target : {glm::vec3(1, 2, 10), glm::vec3(-5, 2, 3), glm::vec3(4, 6, -1)}) {
        t.LookAt(target);
        EXPECT_TRUE(Near(t.forward(), glm::normalize(target - t.localPosition)));
        EXPECT_NEAR(t.right().y, 0.0f, 1e-5);  // no roll
    }
}

TEST(Triggers, EnterStayExitAndRays) {
    struct Listener : Component {
        int enter = 0, stay = 0, exit = 0;
        void OnTriggerEnter(Collider&) override { ++enter; }
        void OnTriggerStay(Collider&) override { ++stay; }
        void OnTriggerExit(Collider&) override { ++exit; }
    };
    Engine engine{QuietConfig()};
    Scene& s = engine.scene();
    GameObject& zone = s.CreateObject("zone");
    auto& zc = zone.AddComponent<Collider>();
    zc.isTrigger = true;
    zc.size = {4, 4, 4};
    auto& zoneEar = zone.AddComponent<Listener>();
    GameObject& walker = s.CreateObject("walker");
    walker.transform().localPosition = {10, 0, 0};
    walker.AddComponent<Collider>().shape = Collider::Shape::Sphere;
    auto& walkerEar = walker.AddComponent<Listener>();

    // The fixed step equals the frame time so that one Frame means one physics step; the exact
    // stay count below needs this, as the first overlapping step counts only as enter.
    engine.time.fixedDeltaTime = 0.02;
    engine.Frame(0.02);
    EXPECT_EQ(zoneEar.enter, 0);
    walker.transform().localPosition = {1, 0, 0};
    engine.Frame(0.02);
    engine.Frame(0.02);
    EXPECT_EQ(zoneEar.enter, 1);
    EXPECT_EQ(walkerEar.enter, 1);
    EXPECT_EQ(zoneEar.stay, 1);
    walker.transform().localPosition = {10, 0, 0};
    engine.Frame(0.02);
    EXPECT_EQ(zoneEar.exit, 1);
    EXPECT_EQ(walkerEar.exit, 1);

    auto hit = engine.physics.Raycast(s, {20, 0, 0}, {-1, 0, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &walker);
    // The sphere's near surface is at x = 10.5, so its radius is 0.5.
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4);
    auto throughTrigger = engine.physics.Raycast(s, {0, 10, 0}, {0, -1, 0}, 100, false);
    EXPECT_FALSE(throughTrigger);
    // A reach of 5 from x = 20 ends at 15, short of the sphere.
    EXPECT_FALSE(engine.physics.Raycast(s, {20, 0, 0}, {-1, 0, 0}, 5));
}
