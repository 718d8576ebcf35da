#include <gtest/gtest.h>

#include <string>

#include "FightScene.h"
#include "shell/GUIManager.h"
#include "ui/Ads.h"

// The real game scene with a Zibbit in melee with a wild creature, then the
// game paused or put under each kind of ad while the player keeps pressing
// the game's keys: nothing of the game moves until it is back.

namespace {

constexpr int FIGHT_FRAME = 1450;     // the wild creatures are out from 20 s, even after an ad
constexpr int HELD_FRAME = 1700;      // the pause or the ad starts
constexpr int PRESSES_FRAME = 1710;   // the game's keys, under it
constexpr int SNAPSHOT_FRAME = 1850;  // 2.5 s on, inside the shortest ad
constexpr int AFTER_FRAME = 2100;     // every ad over, the pause resumed

struct Held {
    const char* what;
    std::string start;  // script lines at HELD_FRAME and after
    bool paused;        // the pause panel, rather than an ad
    int adType;
    bool uncacheInterstitial = false;  // so that the game's Escape ad is a video
    int ballsAfter = 5;                // once it is over
};

// The script of the presses made while it is held.
std::string HeldScript(const Held& c) {
    std::string s = c.start;
    const int p = PRESSES_FRAME;
    s += "at " + std::to_string(p) + " hold Vertical 1\n";
    for (const char* tap : {"Kaptoball", "AttackRay", "Jump"})
        s += "at " + std::to_string(p + 10) + " tap " + tap + "\n";
    if (!c.paused) s += "at " + std::to_string(p + 20) + " tap Escape\n";  // a third one
    s += "at " + std::to_string(SNAPSHOT_FRAME) + " hold Vertical 0\n";
    if (c.paused) s += "at " + std::to_string(SNAPSHOT_FRAME + 5) + " tap Escape\n";
    return s;
}

TEST(HeldGame, NothingOfTheGameMovesWhilePausedOrUnderAnAd) {
    const std::string at = "at " + std::to_string(HELD_FRAME) + " ";
    const std::string next = "at " + std::to_string(HELD_FRAME + 1) + " ";
    const std::string escapeTwice = at + "tap Escape\n" + next + "tap Escape\n";
    const Held cases[] = {
        {"paused", at + "tap Escape\n", true, 0},
        {"interstitial after Escape twice", escapeTwice, false, AdType::INTERSTITIAL},
        {"skippable video after Escape twice", escapeTwice, false, AdType::SKIPPABLE_VIDEO, true},
        {"rewarded video for five balls",
         at + "click BallsPlus\n" + next + "click VexballsRewardedWatch\n", false,
         AdType::REWARDED_VIDEO, false, 10},
    };
    for (const Held& c : cases) {
        SCOPED_TRACE(c.what);
        FightScene game(HeldScript(c));
        game.To(FightScene::FIELD_FRAME + 100);
        Ads* ads = Ads::Find(game.scene());
        ASSERT_NE(ads, nullptr);
        if (c.uncacheInterstitial) {
            // One interstitial shown and none fetched after it.
            ads->cacheSeconds = 1e6;
            ASSERT_TRUE(ads->Show(AdType::INTERSTITIAL));
            while (ads->showing()) game.engine().Frame(GameSceneRun::DT);
        }
        game.To(FIGHT_FRAME);
        AnimalAI* wild = game.StartFight();
        ASSERT_NE(wild, nullptr) << "a companion and a wild creature out";
        const int hpBefore = game.game().companion_hp;
        game.To(HELD_FRAME);
        ASSERT_TRUE(game.game().nearEnemy) << "in melee";
        ASSERT_LT(game.game().companion_hp, hpBefore) << "struck while the game runs";
        const int ballsBefore = game.game().balls_count;
        game.To(HELD_FRAME + 3);
        if (c.paused) {
            EXPECT_TRUE(GUIManager::IsPause(game.engine()));
        } else {
            ASSERT_TRUE(ads->showing());
            EXPECT_EQ(ads->shownType(), c.adType);
        }
        const Snapshot held = game.Take(*wild);
        game.To(SNAPSHOT_FRAME);
        const Snapshot now = game.Take(*wild);
        EXPECT_EQ(now.balls, ballsBefore) << "no reward before the video is over";
        EXPECT_EQ(now.thrown, held.thrown) << "no ball thrown";
        EXPECT_EQ(now.presses, held.presses) << "no battle ray press";
        EXPECT_EQ(now.player, held.player) << "the player stays where it was";
        EXPECT_EQ(now.companionHp, held.companionHp) << "nobody strikes the companion";
        EXPECT_EQ(now.wildHp, held.wildHp) << "nor the wild creature";
        EXPECT_EQ(game.scene().FindObjectsOfType<GUIManager>().size(), 1u);
        if (!c.paused) {
            EXPECT_FALSE(GUIManager::IsPause(game.engine())) << "Escape under the ad";
        }

        // Back to play: the presses made meanwhile stay unmade.
        game.highestY = now.player.y;
        game.To(AFTER_FRAME);
        EXPECT_FALSE(ads->showing());
        EXPECT_FALSE(GUIManager::IsPause(game.engine()));
        const Snapshot after = game.Take(*wild);
        EXPECT_EQ(after.balls, c.ballsAfter) << "rewards come once the video is over";
        EXPECT_EQ(after.thrown, 0);
        EXPECT_EQ(after.presses, held.presses);
        EXPECT_NEAR(game.highestY, held.player.y, 0.01) << "no jump waiting for the resume";
    }
}

}  // namespace
