#include <gtest/gtest.h>

#include <string>

#include "creatures/GameState.h"
#include "platform/Camera.h"
#include "platform/CameraMatrices.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/SceneData.h"
#include "support/EyeClearance.h"
#include "support/QuietConfig.h"
#include "world/Map.h"

namespace {

constexpr int kFrames = 6000;
constexpr int kCycle = 16;        // frames per dig step: eye-level block, then feet-level block
constexpr float kTilt = 4.0f;     // look units down to the feet-level block, and back up
constexpr int kTurnEvery = 700;   // a new tunnel now and then
constexpr float kTurn = 18.0f;    // a quarter turn in look units
constexpr int kClimbEvery = 120;  // a jump now and then, into the tunnel's roof

}  // namespace

// Digging one-wide tunnels by script, walking into them and jumping under
// their roofs, while the world streams new columns in beside them.
TEST(CameraClearance, DiggingOneWideTunnelsNeverPutsTheEyeInsideABlock) {
    for (uint64_t seed : {1u, 2u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ResetSharedGameState();
        auto backend = CreateHeadlessBackend();
        Engine engine{QuietConfig(seed)};
        engine.SetBackend(backend.get());
        RegisterScenes(engine);
        engine.LoadScene("Game");
        engine.inputSource = [](Input& input, int64_t frame) {
            input.SetAxis("Vertical", 1.0f);
            input.SetButton("Jump", frame % kClimbEvery == 0);
            const int step = int(frame % kCycle);
            if (step == 0) input.AddAxis("Mouse Y", -kTilt);
            if (step == kCycle / 2) input.AddAxis("Mouse Y", kTilt);
            input.SetMouseButton(0, step == 1 || step == kCycle / 2 + 1);
            if (frame % kTurnEvery == 0) input.AddAxis("Mouse X", kTurn);
        };
        const Map* map = nullptr;
        int inside = 0;
        for (int i = 0; i < kFrames; ++i) {
            engine.Frame(1.0 / 60);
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
        ResetSharedGameState();
    }
}
