#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CreatureWorld.h"
#include "creatures/BallThrower.h"
#include "engine/OriginFollower.h"
#include "engine/Scene.h"
#include "generation/LoadState.h"

// A million blocks out creatures spawn, and a companion is put down and
// follows, as they do at the origin.

namespace {

constexpr double FAR = 1'000'000;
constexpr float FEET = 59.5f;  // on a floor at height 59

struct Offset {
    glm::dvec2 at;  // the world column the scene is built around
    float reach;    // of the origin's follower on the player
};
const Offset OFFSETS[] = {
    {{-FAR, FAR}, OriginFollower::REACH},
    {{FAR, -FAR}, OriginFollower::REACH},
    {{FAR, FAR}, OriginFollower::REACH},
    {{-FAR, -FAR}, OriginFollower::REACH},
    {{-FAR, FAR}, 4},  // the origin moving every few blocks
};

std::string Name(const Offset& o) {
    return std::to_string(o.at.x) + "," + std::to_string(o.at.y) + " reach " +
           std::to_string(o.reach);
}

// The creature world with its origin at `o.at`, the player following it.
struct FarWorld {
    CreatureWorld w;
    Scene& scene = w.engine.scene();
    glm::dvec3 at;

    explicit FarWorld(const Offset& o) : at(o.at.x, 0, o.at.y) {
        scene.MoveOrigin(OriginFollower::OriginNear(at));
        w.player->AddComponent<OriginFollower>().reach = o.reach;
    }
    // Stone at height y over x0..x1, z0..z1 around `at`.
    void Floor(int y, int x0, int x1, int z0, int z1) {
        w.Floor(y, int(at.x) + x0, int(at.x) + x1, int(at.z) + z0, int(at.z) + z1);
    }
    void Put(GameObject& o, glm::dvec3 rel) {
        o.transform().SetPosition(scene.LocalPosition(at + rel));
    }
    glm::dvec3 Rel(const GameObject& o) const {
        return scene.WorldPosition(o.transform().position()) - at;
    }
};

std::vector<glm::dvec3> Spawned(const Offset& o) {
    FarWorld f(o);
    for (size_t i = 0; i < f.w.spawner->vexlings.size(); ++i)
        f.w.spawner->vexlings[i] = CreatureWorld::BareWild("Aero", "slot" + std::to_string(i));
    f.w.spawner->balls = {"Pickup", [](GameObject& p) { p.AddComponent<Balls>(); }};
    f.Floor(60, -81, 81, -81, 81);
    f.Put(*f.w.player, {0, 200, 0});
    LoadState::In(f.w.engine.scene()).ended = true;
    f.w.Seconds(21);
    std::vector<glm::dvec3> out;
    for (AnimalAI* ai : f.scene.FindObjectsOfType<AnimalAI>())
        out.push_back(f.Rel(ai->gameObject()));
    for (Balls* b : f.scene.FindObjectsOfType<Balls>()) out.push_back(f.Rel(b->gameObject()));
    return out;
}

TEST(FarCreatures, TheyAreSpawnedWhereTheyAreAtTheOrigin) {
    const std::vector<glm::dvec3> ref = Spawned({{0, 0}, OriginFollower::REACH});
    ASSERT_GE(ref.size(), size_t(CreatureSpawner::WILD_AROUND + CreatureSpawner::BALLS_AROUND));
    for (const Offset& o : OFFSETS) {
        SCOPED_TRACE(Name(o));
        const std::vector<glm::dvec3> got = Spawned(o);
        ASSERT_EQ(got.size(), ref.size());
        for (size_t i = 0; i < ref.size(); ++i) {
            EXPECT_LT(glm::length(got[i] - ref[i]), 1e-3) << i;
            EXPECT_EQ(got[i].y, 60.5) << "on the floor's top: " << i;
        }
    }
}

struct Follow {
    std::vector<glm::dvec3> companion;
    int placements = 0;
};

// The companion left 30 blocks behind is put down beside the player, which
// then walks east at 3 blocks a second for four seconds.
Follow FollowWalk(const Offset& o, double dt) {
    FarWorld f(o);
    f.Floor(59, -60, 60, -10, 10);
    f.Put(*f.w.player, {0, FEET, 0});
    GameObject& c = f.scene.Instantiate(CreatureWorld::BareCompanion("Zibbit"),
                                        f.scene.LocalPosition(f.at + glm::dvec3(-30, FEET, 0)),
                                        glm::quat(1, 0, 0, 0));
    Follow out;
    const int frames = int(std::lround(4 / dt));
    for (int i = 0; i < frames; ++i) {
        f.Put(*f.w.player, {3 * dt * i, FEET, 0});
        f.w.engine.Frame(dt);
        out.companion.push_back(f.Rel(c));
    }
    out.placements = c.GetComponent<CompanionAI>()->placements();
    return out;
}

TEST(FarCreatures, ACompanionIsPutDownAndFollowsAsAtTheOrigin) {
    for (double dt : {0.02, 1.0 / 144}) {
        const Follow ref = FollowWalk({{0, 0}, OriginFollower::REACH}, dt);
        ASSERT_EQ(ref.placements, 1);
        ASSERT_GT(ref.companion.back().x, 5) << "it follows";
        for (const Offset& o : OFFSETS) {
            SCOPED_TRACE(Name(o) + " dt " + std::to_string(dt));
            const Follow got = FollowWalk(o, dt);
            EXPECT_EQ(got.placements, ref.placements);
            ASSERT_EQ(got.companion.size(), ref.companion.size());
            double most = 0;
            for (size_t i = 0; i < ref.companion.size(); ++i)
                most = std::max(most, glm::length(got.companion[i] - ref.companion[i]));
            EXPECT_LT(most, 1e-3);
        }
    }
}

}  // namespace
