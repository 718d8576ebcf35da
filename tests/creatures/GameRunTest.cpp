#include <gtest/gtest.h>

#include <string>

#include "GameProcess.h"
#include "creatures/CreatureSpawner.h"

namespace {

const char* const WILD_KIND_TAGS[] = {"Aero", "Shadrel", "Brawlo", "Pukich", "Waterblue", "Nibbor"};

TEST(CreatureRun, WildCreaturesAppearOnlyAfterLoadingAndTwentySeconds) {
    const std::string args = " --headless --scene Game --seed 1";
    GameProcess early("creatures-early", args + " --frames 1100");
    GameProcess late("creatures-late", args + " --frames 1800");
    ASSERT_EQ(early.Wait(), 0) << early.output();
    ASSERT_EQ(late.Wait(), 0) << late.output();
    for (const char* kind : WILD_KIND_TAGS)
        EXPECT_FALSE(early.Report()["objects_by_tag"].contains(kind)) << kind;

    const nlohmann::json report = late.Report();
    const auto& tags = report["objects_by_tag"];
    EXPECT_EQ(tags["Respawn"], 1);
    // Every slot at least once: two of each kind, four of the two-slot
    // Brawlo; the top-up around the player on top.
    int wild = 0;
    for (const char* kind : WILD_KIND_TAGS) {
        EXPECT_GE(tags.value(kind, 0), std::string(kind) == "Brawlo" ? 4 : 2) << kind;
        wild += tags.value(kind, 0);
    }
    EXPECT_EQ(wild, CreatureSpawner::WILD_AROUND);
    EXPECT_EQ(report["saved_keys"]["Balls"], 5) << "first start grants five balls";
    EXPECT_EQ(report["saved_keys"]["First_Time"], 1);
}

TEST(CreatureRun, TheBagFieldsAZibbitOnThePointedBlockThatStays) {
    // Look down a little, open the bag, pick Zibbit, close the list.
    const std::string script =
        "at 1300 look 0 -60\n"
        "at 1320 click Bag1\n"
        "at 1340 click ButtonZibbit\n"
        "at 1350 click CloseBag\n";
    GameProcess run("creatures-bag", "--headless --scene Game --seed 1 --frames 2000", script);
    ASSERT_EQ(run.Wait(), 0) << run.output();
    const nlohmann::json report = run.Report();
    EXPECT_EQ(report["objects_by_tag"].value("Zibbit", 0), 1) << run.output();
    const auto& keys = report["saved_keys"];
    for (const char* key : {"Zibbit_lvl", "Flarnet_lvl", "Wobbet_lvl", "Zibbit_exp"})
        EXPECT_EQ(keys.value(key, 0), 1) << key;
    EXPECT_FALSE(keys.contains("Flarn_unlock"));
}

}  // namespace

namespace {

TEST(CreatureRun, TheBallsOfferShowsARewardedVideoAndGrantsFiveBalls) {
    const std::string script =
        "at 1300 click BallsPlus\n"
        "at 1310 click VexballsRewardedWatch\n";
    // Read during the 5 s video, and after it.
    GameProcess during("creatures-offer-during", "--headless --scene Game --seed 1 --frames 1400",
                       script);
    GameProcess after("creatures-offer-after", "--headless --scene Game --seed 1 --frames 1640",
                      script);
    ASSERT_EQ(during.Wait(), 0) << during.output();
    ASSERT_EQ(after.Wait(), 0) << after.output();
    const nlohmann::json report = during.Report();
    EXPECT_EQ(report["ads"]["shown"]["rewarded_video"], 1) << during.output();
    EXPECT_EQ(report["saved_keys"]["Balls"], 5) << "nothing before the video is over";
    EXPECT_EQ(after.Report()["ads"]["rewarded_finished"], 1);
    EXPECT_EQ(after.Report()["saved_keys"]["Balls"], 10) << "granted once it was watched";
}

}  // namespace
