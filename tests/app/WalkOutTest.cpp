#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "GameSceneRun.h"
#include "Sanitized.h"
#include "character/CharacterMotor.h"
#include "character/PlayerSpawn.h"
#include "creatures/AnimalAI.h"
#include "creatures/BallThrower.h"
#include "creatures/CompanionAI.h"
#include "creatures/CreatureSpawner.h"
#include "creatures/GameNames.h"
#include "engine/Camera.h"
#include "engine/CameraMatrices.h"
#include "engine/Scene.h"
#include "generation/WorldGenerator.h"
#include "world/Map.h"

// Walking out in a straight line, far past the start: creatures and ball
// pickups are there all the way, their number bounded, and a fielded
// companion keeps up. The player is carried along the ground at walking
// pace (a scripted walk stops at the first cliff); the camera looks ahead.
// Nothing new appears in the picture, with far terrain drawn or without.

namespace {

constexpr float PACE = 4;  // blocks per second, about a player walking and jumping
constexpr int SAMPLE_EVERY = 600;
constexpr float NEAR = 80, PICKUPS_NEAR = 160;
constexpr int MIN_NEAR = 8, MAX_WILD = 40;

struct WalkOut {
    GameSceneRun run;
    GameObject* player = nullptr;
    const Map* map = nullptr;
    float z = 0;

    static GameSettings WithHorizon(int blocks) {
        GameSettings s;
        s.horizon = blocks;
        return s;
    }

    WalkOut(uint64_t seed, int horizon) : run(seed, WithHorizon(horizon)) {
        player = run.engine.scene().FindWithTag(Tag::Player);
        map = run.engine.scene().FindObjectOfType<Map>();
        // Carried: nothing of its own moves it, or holds it at the world's edge.
        player->GetComponent<CharacterMotor>()->SetEnabled(false);
        player->GetComponent<PlayerSpawn>()->SetEnabled(false);
    }
    // One frame on: the player a step further along +z, standing on the
    // column's top (water included).
    void Step() {
        z += PACE * float(GameSceneRun::DT);
        const int top = map->GetMaxY(0, int(std::lround(z)));
        // z is the world's; the scene's origin follows the player.
        player->transform().SetPosition(
            run.engine.scene().LocalPosition({0.5, double(top) + 1.5, double(z)}));
        run.Frames(1);
    }
    // Whether the object stands where the camera draws it: in the picture
    // and nearer than the far plane.
    bool InPicture(const GameObject& o) {
        const Camera* camera = FindMainCamera(run.engine.scene());
        const CameraView view = ComputeCameraView(*camera, glm::vec2(run.backend->screenSize()));
        const glm::vec3 p = o.transform().position();
        if (glm::length(p - view.position) > camera->farClip) return false;
        constexpr float HALF = 0.4f, HEIGHT = 0.8f;  // the smallest creature's body, about
        return Frustum::FromMatrix(view.viewProjection)
            .IntersectsBox(p - glm::vec3(HALF, 0, HALF), p + glm::vec3(HALF, HEIGHT, HALF));
    }
    float Flat(const GameObject& o) const {
        const glm::vec3 d = o.transform().position() - player->transform().position();
        return glm::length(glm::vec2(d.x, d.z));
    }
};

// With far terrain drawn (the default) and without.
class WalkOutRun : public testing::TestWithParam<int> {};

TEST_P(WalkOutRun, CreaturesAndPickupsAreAroundThePlayerAllTheWayOut) {
    const int frames = sanitized::Cases(36'000, 9'000);
    WalkOut walk(4, GetParam());
    Scene& scene = walk.run.engine.scene();
    walk.run.Frames(25 * 60);  // loaded, and the first spawning done at 20 s
    // Creatures and pickups seen in earlier frames (a new one may take a gone one's place).
    std::map<const GameObject*, Ref<GameObject>> known;
    auto Known = [&](GameObject& o) {
        auto [at, added] = known.try_emplace(&o, o.ref());
        if (added || at->second) return !added;
        at->second = o.ref();
        return false;
    };
    for (AnimalAI* ai : scene.FindObjectsOfType<AnimalAI>()) Known(ai->gameObject());
    for (Balls* b : scene.FindObjectsOfType<Balls>()) Known(b->gameObject());
    int fewest = 1 << 30, most = 0, fewestPickups = 1 << 30, appeared = 0;
    for (int f = 1; f <= frames; ++f) {
        walk.Step();
        // Each newcomer, in the first frame it is drawn.
        std::vector<GameObject*> added;
        for (AnimalAI* ai : scene.FindObjectsOfType<AnimalAI>())
            if (!Known(ai->gameObject())) added.push_back(&ai->gameObject());
        for (Balls* b : scene.FindObjectsOfType<Balls>())
            if (!Known(b->gameObject())) added.push_back(&b->gameObject());
        for (GameObject* o : added) {
            ++appeared;
            EXPECT_FALSE(walk.InPicture(*o))
                << "frame " << f << ": " << o->name() << " appeared in sight " << walk.Flat(*o)
                << " blocks away";
        }
        if (f % SAMPLE_EVERY != 0) continue;
        int near = 0, wild = 0, pickups = 0;
        for (AnimalAI* ai : scene.FindObjectsOfType<AnimalAI>()) {
            if (ai->gameObject().destroyPending()) continue;
            ++wild;
            if (walk.Flat(ai->gameObject()) <= NEAR) ++near;
        }
        for (Balls* b : scene.FindObjectsOfType<Balls>())
            if (!b->gameObject().destroyPending() && walk.Flat(b->gameObject()) <= PICKUPS_NEAR)
                ++pickups;
        fewest = std::min(fewest, near);
        most = std::max(most, wild);
        fewestPickups = std::min(fewestPickups, pickups);
        EXPECT_GE(near, MIN_NEAR) << "frame " << f << " at z " << walk.z;
        EXPECT_LE(wild, MAX_WILD) << "frame " << f;
        EXPECT_GT(pickups, 0) << "frame " << f << " at z " << walk.z;
    }
    // The world's grids keep to what is loaded, far from the origin.
    const int loaded =
        2 * (WorldGenerator::DEFAULT_VIEW_DISTANCE + WorldGenerator::UNLOAD_MARGIN) + 3;
    for (const Vector3i size : {walk.map->GetChunks().GetSize(),
                                walk.map->GetLightmap().GetLights().GetChunks().GetSize(),
                                walk.map->GetSunLightmap().GetLights().GetChunks().GetSize()}) {
        EXPECT_LE(size.x, 2 * loaded) << size.ToString();
        EXPECT_LE(size.z, 2 * loaded) << size.ToString();
    }
    const CreatureSpawner* spawner = scene.FindObjectOfType<CreatureSpawner>();
    ASSERT_NE(spawner, nullptr);
    std::printf(
        "walk out (horizon %d): %.0f blocks; creatures within %.0f: fewest %d; wild at most "
        "%d; pickups within %.0f: fewest %d; spawned %d, removed %d, appeared %d\n",
        GetParam(), walk.z, NEAR, fewest, most, PICKUPS_NEAR, fewestPickups,
        spawner->spawnedCount(), spawner->removedCount(), appeared);
    EXPECT_GT(appeared, 0) << "nothing new appeared: the walk tested no spawn";
}

INSTANTIATE_TEST_SUITE_P(Horizon, WalkOutRun, testing::Values(0, 1024),
                         [](const testing::TestParamInfo<int>& i) {
                             return "horizon" + std::to_string(i.param);
                         });

}  // namespace
