/*
 * Plays one scripted fight to its end and counts two things: the frames spent in melee, and those
 * among them where the bar shows the creature's present or previous hit points. The two counts may
 * differ by one frame at most. Before the press and two frames after the win the bar must be
 * inactive.
 */
#include <gtest/gtest.h>

#include <string>

#include "FightScene.h"
#include "creatures/FoeHpBar.h"
#include "ui/UiText.h"

// While the companion fights, the HUD shows the wild creature's hit points
// beside the companion's own, and drops the bar with the fight.

namespace {

constexpr int FIGHT_FRAME = 1450;  // the wild creatures are out
constexpr int PRESS_FRAME = FIGHT_FRAME + 1;
// 5400 frames, 90 s at 60 a second, so a fight nobody wins still ends the loop.
constexpr int LONGEST_FIGHT_FRAMES = 90 * 60;

TEST(FoeHpBar, TheWildCreaturesHitPointsShowThroughTheFight) {
    FightScene game("at " + std::to_string(PRESS_FRAME) + " tap AttackRay\n", "ButtonZibbit");
    game.engine().keys.SetInt("Zibbit_lvl", 1);
    game.To(FIGHT_FRAME - 1);
    ASSERT_TRUE(game.game().companion_object) << "fielded";
    std::vector<AnimalAI*> wild = game.Wild();
    ASSERT_FALSE(wild.empty());
    AnimalAI& target = *wild[0];
    target.SetLevel(2);
    game.PlaceInView(target, 4);
    const FoeHpBar* foeBar = game.scene().FindObjectOfType<FoeHpBar>();
    ASSERT_NE(foeBar, nullptr);
    EXPECT_FALSE(foeBar->bar->activeSelf()) << "no fight, no bar";
    game.To(PRESS_FRAME + 1);

    // The target reference dangles once the creature is destroyed; this one then turns false, so
    // it is tested before target is read.
    const Ref<GameObject> wildObject = target.gameObject().ref();
    int meleeFrames = 0, shownFrames = 0, hp = target.HP;
    const int end = int(game.engine().time.frameCount) + LONGEST_FIGHT_FRAMES;
    while (game.engine().time.frameCount < end && wildObject && game.game().companion_object) {
        game.To(int(game.engine().time.frameCount) + 1);
        if (!wildObject || !game.game().nearEnemy) continue;
        ++meleeFrames;
        // A frame late after a strike.
        const UiText* label = foeBar->label->GetComponent<UiText>();
        if (foeBar->bar->activeInHierarchy() &&
            (label->text == "Foe HP " + std::to_string(target.HP) ||
             label->text == "Foe HP " + std::to_string(hp)))
            ++shownFrames;
        // Kept for the next pass: after a strike from 30 to 24, a label still at 30 counts.
        hp = target.HP;
    }
    ASSERT_GT(meleeFrames, 0);
    EXPECT_GE(shownFrames, meleeFrames - 1) << "the bar shows from the melee's first frame on";
    EXPECT_FALSE(wildObject) << "the first fight is won";
    game.To(int(game.engine().time.frameCount) + 2);
    EXPECT_FALSE(foeBar->bar->activeSelf()) << "the bar goes with the fight";
}

}  // namespace
