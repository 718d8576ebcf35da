#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSceneRun.h"
#include "Sanitized.h"
#include "engine/Camera.h"
#include "engine/CameraMatrices.h"
#include "support/EyeClearance.h"
#include "world/Map.h"

namespace {

constexpr int FRAMES = 6000;
constexpr int CYCLE = 16;         // frames per dig step: eye-level block, then feet-level block
constexpr float TILT = 4.0f;      // look units down to the feet-level block, and back up
constexpr int TURN_EVERY = 700;   // a new tunnel now and then
constexpr float TURN = 18.0f;     // a quarter turn in look units
constexpr int CLIMB_EVERY = 120;  // a jump now and then, into the tunnel's roof

}  // namespace

// Digging one-wide tunnels by script, walking into them and jumping under
// their roofs, while the world streams new columns in beside them.
TEST(CameraClearance, DiggingOneWideTunnelsNeverPutsTheEyeInsideABlock) {
    std::vector<uint64_t> seeds{1u, 2u, 4u};
    seeds.resize(sanitized::Cases(3, 1));
    for (uint64_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameSceneRun run(seed);
        Engine& engine = run.engine;
        engine.inputSource = [](Input& input, int64_t frame) {
            input.SetAxis("Vertical", 1.0f);
            input.SetButton("Jump", frame % CLIMB_EVERY == 0);
            const int step = int(frame % CYCLE);
            if (step == 0) input.AddAxis("Mouse Y", -TILT);
            if (step == CYCLE / 2) input.AddAxis("Mouse Y", TILT);
            input.SetMouseButton(0, step == 1 || step == CYCLE / 2 + 1);
            if (frame % TURN_EVERY == 0) input.AddAxis("Mouse X", TURN);
        };
        const Map* map = nullptr;
        int inside = 0;
        for (int i = 0; i < FRAMES; ++i) {
            run.Frames(1);
            if (!map) map = engine.scene().FindObjectOfType<Map>();
            ASSERT_NE(FindMainCamera(engine.scene()), nullptr);
            if (map && EyeInsideOpaqueBlock(engine.scene(), *map) && inside++ < 3) {
                const glm::vec3 eye =
                    FindMainCamera(engine.scene())->gameObject().transform().position();
                ADD_FAILURE() << "frame " << i << ": eye at " << eye.x << " " << eye.y << " "
                              << eye.z << " is inside a block";
            }
        }
        EXPECT_EQ(inside, 0);
    }
}
