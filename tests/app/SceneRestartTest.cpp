#include <gtest/gtest.h>

#include <string>

#include "FightScene.h"

// A game left through the pause panel's Main menu and started again from the
// menu starts with no battle of the last one: no companion, no fight. The
// state was the old scene's session, gone with it; nothing resets it.

namespace {

constexpr int FIGHT_FRAME = 1450;  // the wild creatures are out
constexpr int LEAVE_FRAME = 1560;  // Escape, Main menu, Start
constexpr int PRESS_FRAME = 2100;  // the new game's player stands: a battle ray press

TEST(SceneRestart, AGameStartedAgainKeepsNoBattleOrCompanionOfTheLastOne) {
    enum class Left { InMelee, Chasing, Following };
    struct Case {
        const char* what;
        Left left;
    };
    const Case cases[] = {
        {"left in melee", Left::InMelee},
        {"left while the companion ran to its target", Left::Chasing},
        {"left with the companion following", Left::Following},
    };
    const std::string script = "at " + std::to_string(LEAVE_FRAME) + " tap Escape\n" + "at " +
                               std::to_string(LEAVE_FRAME + 5) + " click MenuButton\n" + "at " +
                               std::to_string(LEAVE_FRAME + 15) + " click StartButton\n" + "at " +
                               std::to_string(PRESS_FRAME) + " tap AttackRay\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FightScene game(script);
        game.To(FIGHT_FRAME);
        ASSERT_TRUE(game.game().companion_object) << "fielded";
        const Ref<GameSession> first = game.game().ref<GameSession>();
        if (c.left != Left::Following) {
            AnimalAI* wild = game.StartFight();
            ASSERT_NE(wild, nullptr);
            if (c.left == Left::Chasing)  // far off again
                wild->transform().SetPosition(wild->transform().position() + glm::vec3(0, 0, 30));
        }
        game.To(LEAVE_FRAME);
        EXPECT_EQ(game.game().nearEnemy, c.left == Left::InMelee);
        EXPECT_EQ(game.game().companion_fighting, c.left != Left::Following);

        game.To(PRESS_FRAME + 2);
        ASSERT_EQ(game.scene().name(), "Game");
        EXPECT_FALSE(first) << "the last game's session went with its scene";
        EXPECT_FALSE(game.game().companion_object);
        EXPECT_FALSE(game.game().nearEnemy);
        EXPECT_FALSE(game.game().companion_fighting);
        EXPECT_FALSE(game.game().nearPlayer);
        const BattleRay* ray = game.player()->GetComponent<BattleRay>();
        ASSERT_EQ(ray->lastShot.count, 1);
        EXPECT_EQ(ray->lastShot.outcome, BattleRay::RayOutcome::NoCompanion)
            << "not \"" << BattleRay::RayMessage(ray->lastShot.outcome) << "\"";
    }
}

}  // namespace
