// The rating prompt: from the second game started from the menu on, until
// the player chose to rate, and in the real game scene once its world has loaded.
#include <gtest/gtest.h>

#include "app/GameSceneRun.h"
#include "engine/GameObject.h"
#include "generation/LoadState.h"
#include "services/Log.h"
#include "services/SavedKeys.h"
#include "shell/CanvasRate.h"

namespace {

struct Case {
    int firstTime, rate;
    bool shown;
};
constexpr Case CASES[] = {{0, 0, false}, {1, 0, false}, {2, 0, true},
                          {7, 0, true},  {2, 1, false}, {3, 5, false}};

TEST(RatingPrompt, DueFromTheSecondGameUntilRated) {
    for (const Case& c : CASES) {
        Log log;
        log.SetEcho(false);
        SavedKeys keys({}, log);
        keys.SetInt("FirstTime", c.firstTime);
        keys.SetInt("Rate", c.rate);
        EXPECT_EQ(CanvasRate::Due(keys), c.shown) << c.firstTime << "," << c.rate;
        EXPECT_EQ(keys.GetInt("Rate"), c.rate) << "deciding changes nothing";
    }
}

TEST(RatingPrompt, TheGameSceneShowsItWhenItsWorldHasLoaded) {
    for (const Case& c : {CASES[2], CASES[4]}) {
        GameSceneRun run(1);
        run.engine.keys.SetInt("FirstTime", c.firstTime);
        run.engine.keys.SetInt("Rate", c.rate);
        GameObject* prompt = nullptr;  // inactive, so not found by name
        for (const auto& o : run.engine.scene().objects())
            if (o->GetComponent<CanvasRate>()) prompt = o.get();
        ASSERT_NE(prompt, nullptr);
        EXPECT_FALSE(prompt->activeSelf()) << "hidden while loading";
        constexpr int LIMIT = 3000;
        for (int i = 0; i < LIMIT && !LoadState::Ended(run.engine.scene()); ++i) run.Frames(1);
        ASSERT_TRUE(LoadState::Ended(run.engine.scene()));
        EXPECT_EQ(prompt->activeSelf(), c.shown) << c.firstTime << "," << c.rate;
    }
}

}  // namespace
