// The game a million blocks out, paced by frames and by a window's time
// budget, at 60 and 144 frames a second: the camera moves in smooth steps, not
// in the 1/16 block a float holds there, and the far terrain lies where its
// tiles belong.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "GameSceneRun.h"
#include "Sanitized.h"
#include "engine/Camera.h"
#include "engine/CameraMatrices.h"
#include "engine/Scene.h"
#include "generation/LoadState.h"
#include "horizon/FarTileBuilder.h"
#include "horizon/Horizon.h"

namespace {

constexpr int FAR = 1'000'000;
constexpr double SIXTEENTH = 1.0 / 16;

// Of the camera's per-frame moves along x and z that are not zero, the share
// lying on a multiple of 1/16 block (to within a float's error near 0), and
// the distance walked.
struct Steps {
    double onSixteenths = 0;
    double walked = 0;
};

Steps Walk(glm::ivec2 start, WorldPacing pacing, double dt) {
    GameSettings settings;
    settings.start = start;
    settings.pacing = pacing;
    settings.threads = 2;
    GameSceneRun run(1, settings);
    Scene& scene = run.engine.scene();
    for (int i = 0; i < 20000 && !LoadState::Ended(run.engine.scene()); ++i) run.engine.Frame(dt);
    EXPECT_TRUE(LoadState::Ended(run.engine.scene()));
    for (int i = 0, n = int(std::lround(2 / dt)); i < n; ++i) run.engine.Frame(dt);  // landed
    run.engine.inputSource = [](Input& in, int64_t frame) {
        in.SetAxis("Vertical", 1);
        in.SetButton("Jump", frame % 20 == 0);  // walkers hop now and then
    };
    const Camera* camera = FindMainCamera(scene);
    if (!camera) return {};
    auto eye = [&] { return scene.WorldPosition(camera->transform().position()); };
    glm::dvec3 last = eye();
    int moves = 0, on = 0;
    Steps out;
    for (int i = 0, n = int(std::lround(5 / dt)); i < n; ++i) {
        run.engine.Frame(dt);
        const glm::dvec3 now = eye(), d = now - last;
        last = now;
        out.walked += glm::length(glm::dvec2(d.x, d.z));
        for (double v : {d.x, d.z}) {
            if (std::abs(v) < 1e-4) continue;
            ++moves;
            if (std::abs(v / SIXTEENTH - std::round(v / SIXTEENTH)) < 1e-4) ++on;
        }
    }
    out.onSixteenths = moves ? double(on) / moves : 1.0;

    // Every far tile is drawn at its own place in the world.
    if (const Horizon* horizon = scene.FindObjectOfType<Horizon>())
        for (const Horizon::DrawnTile& t : horizon->Drawn())
            if (t.object) {
                EXPECT_EQ(scene.WorldPosition(t.object->transform().position()),
                          glm::dvec3(FarTileBuilder::Position(t.key)));
            }
    return out;
}

TEST(FarStartWalk, AMillionBlocksOutTheCameraMovesSmoothly) {
    struct Case {
        glm::ivec2 start;
        WorldPacing pacing;
        double dt;
    } cases[] = {
        {{-FAR, FAR}, WorldPacing::Frames, 1.0 / 60},
        {{-FAR, FAR}, WorldPacing::Budget, 1.0 / 144},
        {{FAR, FAR}, WorldPacing::Budget, 1.0 / 60},
        {{-FAR, -FAR}, WorldPacing::Frames, 1.0 / 144},
        {{FAR, -FAR}, WorldPacing::Frames, 1.0 / 144},
    };
    // Under a sanitizer one case of each pacing: the others are the same code, longer.
    for (int i = 0; i < sanitized::Cases(int(std::size(cases)), 2); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.start.x) + "," + std::to_string(c.start.y) +
                     (c.pacing == WorldPacing::Budget ? " budget" : " frames") + " dt " +
                     std::to_string(c.dt));
        const Steps s = Walk(c.start, c.pacing, c.dt);
        EXPECT_GT(s.walked, 4.0) << "it walks";
        // Smooth steps land on a sixteenth by chance only, about one in 600.
        EXPECT_LT(s.onSixteenths, 0.1);
    }
}

}  // namespace
