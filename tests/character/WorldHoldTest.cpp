#include <gtest/gtest.h>

#include "character/CharacterCollider.h"
#include "character/CharacterMotor.h"
#include "character/WorldHold.h"
#include "generation/WorldGenerator.h"
#include "support/TestWorld.h"

namespace {

// A walking creature over ground that has not streamed in stays where it
// is; once its column and the ones beside it are built and meshed it walks
// (falls) again.
TEST(WorldHold, WalkerWaitsInTheAirUntilItsGroundIsThere) {
    GameObject* player = nullptr;
    GameObject* walker = nullptr;
    WorldGenerator* streamer = nullptr;
    TestWorld w(
        TERRAIN_BLOCKS, 2,
        [&](TestWorld& t) {
            Scene& scene = t.engine.scene();
            player = &scene.CreateObject("Player");
            player->SetTag("Player");
            walker = &scene.CreateObject("Walker");
            CharacterCollider& c = walker->AddComponent<CharacterCollider>();
            c.height = 1.0f;
            c.radius = 0.4f;
            walker->AddComponent<CharacterMotor>();
            walker->AddComponent<WorldHold>();
            streamer = &t.mapObject->AddComponent<WorldGenerator>();
        },
        StreamSettings(0, 2));
    // Column (12, 0) lies far outside the start disc.
    const glm::vec3 start(12 * 16 + 8.5f, 120.0f, 8.5f);
    walker->transform().SetPosition(start);
    auto* motor = walker->GetComponent<CharacterMotor>();
    auto* hold = walker->GetComponent<WorldHold>();
    for (int i = 0; i < 200; ++i) w.engine.Frame(0.02);
    EXPECT_TRUE(hold->holding());
    EXPECT_FALSE(motor->enabled());
    EXPECT_EQ(walker->transform().position(), start) << "no gravity while held";

    player->transform().SetPosition(start);  // the world streams in around it
    for (int i = 0; i < 400 && hold->holding(); ++i) w.engine.Frame(0.02);
    ASSERT_FALSE(hold->holding());
    EXPECT_TRUE(motor->enabled());
    EXPECT_TRUE(streamer->IsColumnReady(12, 0));
    for (int i = 0; i < 200; ++i) w.engine.Frame(0.02);
    EXPECT_LT(walker->transform().position().y, start.y);
    EXPECT_GT(walker->transform().position().y, 1.0f) << "landed on the ground, not through it";
}

}  // namespace
