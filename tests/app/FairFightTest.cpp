#include <gtest/gtest.h>

#include <string>

#include "FightScene.h"
#include "creatures/CompanionHpBar.h"
#include "ui/UiText.h"

// Fights sent by the battle ray in the real game scene: the first one can be
// won, every strike tells, and the companion's hit points show while it fights.

namespace {

constexpr int FIGHT_FRAME = 1450;  // the wild creatures are out
constexpr int PRESS_FRAME = FIGHT_FRAME + 1;
constexpr int SECOND_PRESS_FRAME = FIGHT_FRAME + 3;
constexpr int LONGEST_FIGHT_FRAMES = 90 * 60;

TEST(FairFight, TheFirstFightIsWinnableAndEveryStrikeTells) {
    struct Case {
        const char* what;
        int companionLevel;  // the saved "Zibbit_lvl"
        int wildLevel;
        bool secondTarget;  // a first press at another creature before this one
        bool toughWild;     // it outlasts any number of strikes
        bool companionWins;
    };
    const Case cases[] = {
        {"a new player's first fight, against a level-2 creature", 1, 2, false, false, true},
        {"a new player's first fight, against a level-9 creature", 1, 9, false, false, true},
        {"a level-1 companion's second target, at level 20", 1, 20, true, false, false},
        {"a level-30 companion against a level-1 creature", 30, 1, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string script = "at " + std::to_string(PRESS_FRAME) + " tap AttackRay\n";
        if (c.secondTarget)
            script += "at " + std::to_string(SECOND_PRESS_FRAME) + " tap AttackRay\n";
        // Past level 2 the bag shows the evolved form's button.
        FightScene game(script, c.companionLevel > 2 ? "ButtonEvolveZibbit" : "ButtonZibbit");
        game.engine().keys.SetInt("Zibbit_lvl", c.companionLevel);
        game.To(FIGHT_FRAME - 1);
        ASSERT_TRUE(game.game().companion_object) << "fielded";
        std::vector<AnimalAI*> wild = game.Wild();
        ASSERT_GE(wild.size(), 2u);
        AnimalAI& target = *wild[0];
        target.SetLevel(c.wildLevel);
        if (c.toughWild) target.HP = 1000000;
        if (c.secondTarget) {
            game.PlaceInView(*wild[1], 4);
            game.To(PRESS_FRAME + 1);
            wild[1]->transform().SetPosition(wild[1]->transform().position() + glm::vec3(0, 0, 40));
        }
        game.PlaceInView(target, 4);
        game.To((c.secondTarget ? SECOND_PRESS_FRAME : PRESS_FRAME) + 1);
        const BattleRay* ray = game.player()->GetComponent<BattleRay>();
        ASSERT_EQ(ray->lastShot.outcome, BattleRay::RayOutcome::Targeted);
        ASSERT_EQ(ray->lastShot.target.get(), &target.gameObject());
        EXPECT_EQ(target.random_lvl,
                  c.secondTarget ? c.wildLevel : std::min(c.wildLevel, c.companionLevel))
            << "the first battle's creature is never above the companion's level";

        // Until one side is out of hit points, or the tough one has struck.
        const Ref<GameObject> wildObject = target.gameObject().ref();
        const int wildHp = target.HP;
        const CompanionHpBar* hpBar = game.scene().FindObjectOfType<CompanionHpBar>();
        ASSERT_NE(hpBar, nullptr);
        int meleeFrames = 0, barFrames = 0, hp = game.game().companion_hp;
        const int end = int(game.engine().time.frameCount) + LONGEST_FIGHT_FRAMES;
        while (game.engine().time.frameCount < end && wildObject && game.game().companion_object) {
            game.To(int(game.engine().time.frameCount) + 1);
            if (!game.game().nearEnemy || !game.game().companion_object) continue;
            ++meleeFrames;
            // The HUD bar beside the Bag button shows the companion's hit points.
            // Its figure is a frame late after a strike.
            const GameObject* bar = hpBar->bar.get();
            const UiText* label = hpBar->label->GetComponent<UiText>();
            if (bar && bar->activeInHierarchy() &&
                (label->text == "HP " + std::to_string(game.game().companion_hp) ||
                 label->text == "HP " + std::to_string(hp)))
                ++barFrames;
            hp = game.game().companion_hp;
            if (c.toughWild && game.game().companion_hp < FULL_HIT_POINTS) break;
        }
        EXPECT_GT(meleeFrames, 0);
        EXPECT_GE(barFrames, meleeFrames - 1) << "the bar shows from the melee's first frame on";
        if (c.companionWins) {
            EXPECT_FALSE(wildObject) << "the wild creature lost";
            EXPECT_TRUE(game.game().companion_object) << "the companion lives";
            EXPECT_TRUE(game.game().alive[0]) << "the bag still offers it, not a video";
            game.To(int(game.engine().time.frameCount) + 2);
            EXPECT_FALSE(hpBar->bar->activeSelf()) << "the bar goes with the fight";
        } else if (c.toughWild) {
            EXPECT_LT(game.game().companion_hp, FULL_HIT_POINTS)
                << "a level-1 creature's strikes reach a level-30 companion";
        } else {
            ASSERT_TRUE(wildObject);
            EXPECT_LT(target.HP, wildHp) << "a level-1 companion's strikes tell at level 20";
        }
    }
}

}  // namespace
