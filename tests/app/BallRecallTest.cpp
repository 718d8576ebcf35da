#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "FightScene.h"
#include "world/Map.h"

// A Zibbit standing in a dip one block deep in the real game scene, and balls
// dropped from above on and around it: one that comes to rest within a block
// of it calls it back, even on the ledge above it.

namespace {

constexpr int SETTLED_FRAME = 700;  // at its place beside the player
constexpr int DUG_FRAME = 760;      // it stands in the dip

TEST(BallRecall, ABallAtRestWithinABlockOfTheCompanionCallsItBack) {
    struct Case {
        const char* what;
        glm::vec2 offset;  // from the companion's column centre, x and z
        bool recalled;
    };
    const Case cases[] = {
        {"onto the companion", {0, 0}, true},
        {"onto the ledge beside the dip", {0.9f, 0}, true},
        {"onto the ledge on the other side", {0, -0.9f}, true},
        {"two blocks off, on the plain", {2.2f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FightScene game("");
        game.To(SETTLED_FRAME);
        GameObject* companion = game.game().companion_object.get();
        ASSERT_NE(companion, nullptr);
        Map* map = game.scene().FindObjectOfType<Map>();
        const glm::vec3 feet = companion->transform().position();
        const int x = int(std::lround(feet.x)), z = int(std::lround(feet.z));
        const int top = int(std::lround(feet.y - 0.5f));  // the block it stands on
        ASSERT_TRUE(map->GetBlock(x, top, z).IsSolid());
        map->SetBlock(BlockData(), x, top, z);
        companion->transform().SetPosition({float(x), feet.y, float(z)});
        game.To(DUG_FRAME);
        ASSERT_TRUE(game.game().companion_object);
        ASSERT_NEAR(companion->transform().position().y, feet.y - 1, 0.05) << "in the dip";

        // Dropped straight down from above its spot.
        const BallThrower* thrower = game.player()->GetComponent<BallThrower>();
        const glm::vec3 from(float(x) + c.offset.x, feet.y + 2.5f, float(z) + c.offset.y);
        const glm::quat down = glm::angleAxis(float(std::numbers::pi / 2), glm::vec3(1, 0, 0));
        game.scene().Instantiate(thrower->thrownBall, from, down);
        game.To(DUG_FRAME + 90);
        const std::vector<ThrownBall*> balls = game.scene().FindObjectsOfType<ThrownBall>();
        if (!c.recalled) {
            ASSERT_EQ(balls.size(), 1u);
            EXPECT_TRUE(balls[0]->landed) << "it came to rest";
        }
        EXPECT_EQ(!game.game().companion_object, c.recalled);
    }
}

}  // namespace
