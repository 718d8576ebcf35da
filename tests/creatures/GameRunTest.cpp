/*
 * Plays the real Game scene headless with seed 1 and checks what the finished runs report as JSON.
 * A test passes the scene's arguments, with the run length in frames, and in most cases a script
 * of timed input to a GameProcess. Wait must return 0 before the report is read. A run reports its
 * state once, at its end, so a test that needs two moments starts two runs of different length.
 * The ball counts rest on a run being a first start, with no saved keys from earlier play.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameProcess.h"
#include "creatures/CompanionAI.h"
#include "creatures/CreatureSpawner.h"

namespace {

const char* const WILD_KIND_TAGS[] = {"Aero", "Shadrel", "Brawlo", "Pukich", "Waterblue", "Nibbor"};

TEST(CreatureRun, WildCreaturesAppearOnlyAfterLoadingAndTwentySeconds) {
    // At 60 frames a second the early run ends at 18.3 s (1100 frames) and the late one at 30 s
    // (1800), either side of the twenty-second wait.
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
    // Missing tags count as 0, so an absent kind fails under its own name. The minimums add up to
    // 14 (five kinds with 2, Brawlo with 4), so WILD_MOST below 14 could not pass together with
    // them.
    for (const char* kind : WILD_KIND_TAGS) {
        EXPECT_GE(tags.value(kind, 0), std::string(kind) == "Brawlo" ? 4 : 2) << kind;
        wild += tags.value(kind, 0);
    }
    EXPECT_LE(wild, CreatureSpawner::WILD_MOST);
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
    // Fielding Zibbit must leave the two other kinds' levels at 1 as well. The default of 0 makes
    // an unsaved key fail.
    for (const char* key : {"Zibbit_lvl", "Flarnet_lvl", "Wobbet_lvl", "Zibbit_exp"})
        EXPECT_EQ(keys.value(key, 0), 1) << key;
    // The key has to be absent: a saved 0 would fail too.
    EXPECT_FALSE(keys.contains("Flarn_unlock"));
}

// Fielded, then 300 blocks of walking (jumping up the steps): the companion
// ends near the player, on the ground; the bag then fields again with it out.
TEST(CreatureRun, AFieldedCompanionKeepsUpOverAWalkAndTheBagFieldsAgainWithItOut) {
    std::string script =
        "at 1300 look 0 -60\n"
        "at 1320 click Bag1\n"
        "at 1340 click ButtonZibbit\n"
        "at 1350 click CloseBag\n"
        "at 1360 look 0 60\n"
        "at 1400 hold Vertical 1\n";
    // 6000 frames are 100 s of walking, with 300 jump taps, the last at frame 7380. Passing 300
    // blocks therefore takes an average above 3 blocks a second.
    constexpr int WALK_END = 7400, JUMP_EVERY = 20;
    for (int f = 1400; f < WALK_END; f += JUMP_EVERY)
        script += "at " + std::to_string(f) + " tap Jump\n";
    const std::string walked = script + "at " + std::to_string(WALK_END) + " hold Vertical 0\n";
    // Extends the walk's script, so both runs get the same input until frame 7900.
    const std::string again = walked +
                              "at 7900 look 0 -60\n"
                              "at 7920 click Bag1\n"
                              "at 7940 click ButtonZibbit\n"
                              "at 7950 click CloseBag\n";
    const std::string args = "--headless --scene Game --seed 1 --frames ";
    // Read 6 s after the player stopped: a companion stuck below its place
    // has been put down beside it by then.
    GameProcess walk("companion-walk", args + "7760", walked);
    GameProcess field("companion-field-again", args + "8000", again);
    ASSERT_EQ(walk.Wait(), 0) << walk.output();
    ASSERT_EQ(field.Wait(), 0) << field.output();

    const nlohmann::json report = walk.Report();
    const nlohmann::json& p = report["player"]["position"];
    const nlohmann::json& c = report["creatures"]["companion"];
    ASSERT_TRUE(c.is_object()) << report["creatures"];
    // Without this a player stuck near the start would pass the distance check below with a
    // companion that hardly moved.
    EXPECT_GT(report["player"]["distance_walked"].get<double>(), 300);
    const double dx = c["position"][0].get<double>() - p[0].get<double>(),
                 dz = c["position"][2].get<double>() - p[2].get<double>();
    // Measured over x and z, so a height difference does not count; the grounded check covers
    // standing.
    EXPECT_LE(std::hypot(dx, dz), CompanionAI::PLACE_DISTANCE) << c;
    EXPECT_TRUE(c["grounded"].get<bool>()) << c;

    // The one out recalled, a new one where the player looks.
    const nlohmann::json after = field.Report();
    // Two here would mean the first companion stayed out beside the new one.
    EXPECT_EQ(after["objects_by_tag"].value("Zibbit", 0), 1);
    const nlohmann::json& p2 = after["player"]["position"];
    const nlohmann::json& c2 = after["creatures"]["companion"];
    ASSERT_TRUE(c2.is_object()) << after["creatures"];
    EXPECT_LE(std::hypot(c2["position"][0].get<double>() - p2[0].get<double>(),
                         c2["position"][2].get<double>() - p2[2].get<double>()),
              CompanionAI::FOLLOW_SIDE + 2);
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
    // The click at 1310 plus 5 s of video (300 frames) gives 1610: frame 1400 falls inside the
    // video, 1640 half a second after it.
    GameProcess after("creatures-offer-after", "--headless --scene Game --seed 1 --frames 1640",
                      script);
    ASSERT_EQ(during.Wait(), 0) << during.output();
    ASSERT_EQ(after.Wait(), 0) << after.output();
    const nlohmann::json report = during.Report();
    // Shows that the click did start a video, so the 5 below is not just a missed button.
    EXPECT_EQ(report["ads"]["shown"]["rewarded_video"], 1) << during.output();
    EXPECT_EQ(report["saved_keys"]["Balls"], 5) << "nothing before the video is over";
    EXPECT_EQ(after.Report()["ads"]["rewarded_finished"], 1);
    // The first start's five plus the offer's five.
    EXPECT_EQ(after.Report()["saved_keys"]["Balls"], 10) << "granted once it was watched";
}

}  // namespace
