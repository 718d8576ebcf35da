#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameProcess.h"

namespace {

// A headless run from the menu into the game: its report counts the sounds
// that the clicks, the walk and the ad made, though none was heard.
TEST(SoundReport, TheReportCountsTheSoundsARunMade) {
    GameProcess run("sound-report", "--headless --seed 4 --frames 1100",
                    "at 5 click StartButton\n"
                    "at 900 hold Vertical 1\n"
                    "at 1000 hold Vertical 0\n"
                    "at 1010 tap Jump\n"
                    "at 1040 click Bag1\n"
                    "at 1045 click CloseBag\n"
                    "at 1050 click BallsPlus\n"  // energy is full: no offer there
                    "at 1055 click VexballsRewardedWatch\n");
    ASSERT_EQ(run.Wait(), 0) << run.output();
    const nlohmann::json r = run.Report();
    ASSERT_TRUE(r.contains("sounds")) << r.dump();
    const nlohmann::json& sounds = r["sounds"];
    EXPECT_EQ(sounds["heard"], false) << "headless plays nothing";
    const nlohmann::json& played = sounds["played"];
    EXPECT_GE(played.value("ui_click", 0), 5) << played.dump();  // start, bag, close, plus, watch
    EXPECT_GE(played.value("footstep", 0), 1) << played.dump();
    EXPECT_EQ(played.value("ad_shown", 0), 1) << played.dump();
    EXPECT_EQ(played.value("dig", 0), 0) << "nothing was dug";
}

TEST(SoundReport, MuteAndVolumeShowInTheReport) {
    GameProcess run("sound-mute", "--headless --frames 2 --mute --volume 40");
    ASSERT_EQ(run.Wait(), 0) << run.output();
    const nlohmann::json r = run.Report();
    EXPECT_EQ(r["sounds"]["muted"], true);
    // The flag is a percentage and the report holds a fraction: 40 becomes 0.4.
    EXPECT_NEAR(r["sounds"]["volume"].get<double>(), 0.4, 1e-6);
    GameProcess bad("sound-bad-volume", "--headless --frames 2 --volume 140");
    EXPECT_EQ(bad.Wait(), 2);
    EXPECT_NE(bad.output().find("--volume"), std::string::npos) << bad.output();
}

}  // namespace
