#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameProcess.h"

namespace {

// The player stands at the origin of seed 1's world long before game time
// 10 s at any of these frame lengths.
std::string Frame(double dt, double seconds) { return std::to_string(std::lround(seconds / dt)); }

// How high the feet went above where they stand at the end.
double JumpHeight(const nlohmann::json& player) {
    return player["highest_y"].get<double>() - player["position"][1].get<double>();
}

TEST(PlayerMendRun, AHeldJumpRisesAsHighAtEveryFrameRate) {
    const std::vector<double> frameLengths = {1.0 / 144, 1.0 / 60, 0.05, 0.1, 0.2};
    std::vector<std::unique_ptr<GameProcess>> runs;
    for (size_t i = 0; i < frameLengths.size(); ++i) {
        const double dt = frameLengths[i];
        runs.push_back(std::make_unique<GameProcess>(
            "held-jump-" + std::to_string(i),
            "--headless --scene Game --seed 1 --dt " + std::to_string(dt) + " --frames " +
                Frame(dt, 12),
            "at " + Frame(dt, 10) + " press Jump\nat " + Frame(dt, 11) + " release Jump\n"));
    }
    std::vector<double> heights;
    for (size_t i = 0; i < runs.size(); ++i) {
        ASSERT_EQ(runs[i]->Wait(), 0) << runs[i]->output();
        const nlohmann::json p = runs[i]->Report()["player"];
        ASSERT_TRUE(p.is_object());
        ASSERT_EQ(p["grounded"], true) << "landed again, frame length " << frameLengths[i];
        heights.push_back(JumpHeight(p));
        EXPECT_NEAR(heights.back(), 2.4, 0.1) << "frame length " << frameLengths[i];
    }
    for (double h : heights) EXPECT_NEAR(h, heights.front(), 0.05);
}

TEST(PlayerMendRun, EveryOneFrameTapJumpsAt144Fps) {
    // Physics steps are 0.02 s, so most 1/144 s frames have none; taps on
    // four frames in a row cover frames with and without a step next.
    const double dt = 1.0 / 144;
    const long at = std::lround(10 / dt);
    std::vector<std::unique_ptr<GameProcess>> runs;
    for (int k = 0; k < 4; ++k)
        runs.push_back(
            std::make_unique<GameProcess>("tap-jump-" + std::to_string(k),
                                          "--headless --scene Game --seed 1 --dt " +
                                              std::to_string(dt) + " --frames " + Frame(dt, 12),
                                          "at " + std::to_string(at + k) + " tap Space\n"));
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(runs[size_t(k)]->Wait(), 0) << runs[size_t(k)]->output();
        const nlohmann::json p = runs[size_t(k)]->Report()["player"];
        ASSERT_TRUE(p.is_object());
        EXPECT_NEAR(JumpHeight(p), 1.0, 0.1) << "a tapped jump, tap at frame " << at + k;
    }
}

TEST(PlayerMendRun, LookWhilePausedDoesNotSwingTheViewOnResume) {
    // Paused, a look 50 degrees down; resumed with the panel's button; then a
    // dig. Had the look counted, the dig would reach the ground.
    const std::string args = "--headless --scene Game --seed 1 --frames 900";
    const std::string script =
        "at 800 tap Escape\nat 805 look 0 -10\nat 810 click ResumeButton\nat 830 tap mouse0\n";
    GameProcess idle("paused-look-idle", args), run("paused-look", args, script),
        awake("awake-look", args, "at 805 look 0 -10\nat 830 tap mouse0\n");
    ASSERT_EQ(idle.Wait(), 0) << idle.output();
    ASSERT_EQ(run.Wait(), 0) << run.output();
    ASSERT_EQ(awake.Wait(), 0) << awake.output();
    EXPECT_EQ(run.Report()["shell"]["paused"], false);
    EXPECT_EQ(run.Report()["world_hash"], idle.Report()["world_hash"]);
    EXPECT_NE(awake.Report()["world_hash"], idle.Report()["world_hash"])
        << "the same look while playing does reach the ground";
}

}  // namespace
