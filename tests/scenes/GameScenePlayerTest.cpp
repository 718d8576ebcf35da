/*
 * Follows the player of the Game scene from its held start, through its release onto the ground,
 * to a scripted walk and stop. The GameScene fixture applies the script to the engine's input by
 * frame number, while the test advances in fixed blocks of frames between measurements. The two
 * must agree: 3 + 797 frames end at 800, where the axis is set to 1, and 60 more end at 860, where
 * it goes back to 0. A change to one block or one script line shifts what the later measurements
 * see.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "backends/headless/HeadlessBackend.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/CharacterMotor.h"
#include "character/PlayerSpawn.h"
#include "engine/InputScript.h"
#include "scenes/SceneData.h"
#include "support/QuietConfig.h"
#include "world/Map.h"

namespace {

// The Game scene run headless at 60 frames a second with a scripted input.
struct GameScene {
    Engine engine{QuietConfig(1)};
    HeadlessBackend backend;
    std::unique_ptr<InputScript> script;
    GameObject* player = nullptr;

    explicit GameScene(std::string_view scriptText) {
        engine.SetBackend(&backend);
        script = std::make_unique<InputScript>(InputScript::Parse(scriptText, "test-script"));
        // The lambda holds a pointer to this object, so a GameScene must stay where it was built
        // while its engine runs.
        engine.inputSource = [this](Input& in, int64_t frame) { script->Apply(in, frame); };
        RegisterScenes(engine);
        engine.LoadScene("Game");
        player = engine.scene().FindWithTag("Player");
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
    }
    glm::vec3 Feet() const { return player->transform().position(); }
    Map& map() { return *engine.scene().FindObjectOfType<Map>(); }
};

TEST(GameScenePlayer, WaitsForItsGroundThenLandsAndWalksForward) {
    GameScene game(
        "at 800 hold Vertical 1\n"
        "at 860 hold Vertical 0\n");
    ASSERT_NE(game.player, nullptr);
    const glm::vec3 start = game.Feet();
    game.Run(3);
    EXPECT_EQ(game.Feet(), start) << "held while the ground under it is not there";
    EXPECT_FALSE(game.player->GetComponent<CharacterMotor>()->enabled());

    game.Run(797);  // the world has loaded around the origin
    ASSERT_TRUE(game.player->GetComponent<PlayerSpawn>()->released);
    const glm::vec3 standing = game.Feet();
    const Map& map = game.map();
    const int surface = map.GetSunLightmap().GetSunHeight(0, 0);  // one above the top block
    const bool water = map.GetBlock(0, surface - 1, 0).IsFluid();
    if (!water) {
        EXPECT_TRUE(game.player->GetComponent<CharacterCollider>()->IsGrounded());
        // A block reaches half a unit above its own coordinate: with a surface of 60 the top block
        // is 59 and the feet rest at 59.5.
        EXPECT_NEAR(standing.y, float(surface) - 0.5f, 0.01f);
    }

    game.Run(60);  // one second of "forward"
    const glm::vec3 walked = game.Feet();
    EXPECT_GT(walked.z - standing.z, 0.5f) << "forward is +z for an unturned player";
    EXPECT_NEAR(walked.x, standing.x, 0.5f);
    game.Run(30);  // slows down at 20 per second squared: under a block to stop
    const glm::vec3 stopped = game.Feet();
    EXPECT_LT(stopped.z - walked.z, 1.0f);
    game.Run(30);
    EXPECT_NEAR(game.Feet().z, stopped.z, 0.01f) << "stands once the axis is let go";
}

}  // namespace
