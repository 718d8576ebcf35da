/*
 * Runs the game headless in separate processes, driven by scripts of input at given frames, and
 * checks the JSON reports and output they leave. Each test sets a run with the input under test
 * against one without it, on the same seed, so that a difference between the two can be put down
 * to that input. Reports are read only after Wait has returned 0.
 */
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameProcess.h"

namespace {

namespace fs = std::filesystem;

TEST(PlayerRun, ARemovedBlockChangesTheWorld) {
    // Loading ends near frame 55 and the player has landed long before 760. Looking 50 degrees
    // down, the ground is within reach of the primary button.
    const std::string args = "--headless --scene Game --seed 1 --frames 900";
    // Both runs take this look, so the two digs are the only difference between their scripts.
    const std::string look = "at 760 look 0 -10\n";
    GameProcess idle("player-idle", args, look),
        dig("player-dig", args, look + "at 800 tap mouse0\nat 830 tap mouse0\n");
    ASSERT_EQ(idle.Wait(), 0) << idle.output();
    ASSERT_EQ(dig.Wait(), 0) << dig.output();
    const nlohmann::json a = idle.Report(), b = dig.Report();
    ASSERT_FALSE(a.is_discarded());
    ASSERT_FALSE(b.is_discarded());
    // A hash taken while the world was still loading would say nothing about the digs.
    ASSERT_EQ(a["world"]["load_end"], true);
    EXPECT_NE(a["world_hash"], b["world_hash"]);
    EXPECT_EQ(a["world"]["columns_built"], b["world"]["columns_built"]) << "same world otherwise";
}

TEST(PlayerRun, LightLogKeysWriteDebugLines) {
    const std::string args = "--headless --scene Game --seed 1 --frames 800";
    GameProcess quiet("player-quiet", args, "at 760 look 0 -10\n"),
        logged("player-log", args,
               "at 760 look 0 -10\nat 780 tap LeftControl\nat 781 tap RightControl\n");
    ASSERT_EQ(quiet.Wait(), 0) << quiet.output();
    ASSERT_EQ(logged.Wait(), 0) << logged.output();
    // The quiet run supplies the baseline, so the number of ordinary log lines need not be known
    // here; the two key taps together must add exactly two.
    EXPECT_EQ(logged.Report()["log_lines"].get<int>(), quiet.Report()["log_lines"].get<int>() + 2);
    EXPECT_NE(logged.output().find("Sun  "), std::string::npos) << logged.output();
    EXPECT_NE(logged.output().find("  Light "), std::string::npos);
}

}  // namespace

namespace {

TEST(PlayerRun, ReportTellsWhereThePlayerIsAndHowFarItWalked) {
    const std::string args = "--headless --scene Game --seed 1 --frames 840";
    GameProcess idle("player-report-idle", args),
        walk("player-report-walk", args, "at 760 hold Vertical 1\nat 800 hold Vertical 0\n"),
        menu("player-report-menu", "--headless --frames 5");
    ASSERT_EQ(idle.Wait(), 0) << idle.output();
    ASSERT_EQ(walk.Wait(), 0) << walk.output();
    ASSERT_EQ(menu.Wait(), 0) << menu.output();
    const nlohmann::json a = idle.Report()["player"], b = walk.Report()["player"];
    ASSERT_TRUE(a.is_object()) << idle.Report().dump();
    EXPECT_EQ(a["grounded"], true);
    EXPECT_EQ(a["in_water"], false);
    EXPECT_EQ(a["selected_block"], "Stone") << "the set's first placeable block, from the start";
    EXPECT_TRUE(a["cursor"].is_null()) << "a level view over open ground points at nothing";
    EXPECT_EQ(a["distance_walked"].get<double>(), 0.0);
    EXPECT_LE(a["lowest_y"].get<double>(), a["position"][1].get<double>());

    // Forty frames of walking at up to 6 blocks a second.
    const double dx = b["position"][0].get<double>() - a["position"][0].get<double>();
    // Both players start at the same spot and the idle one has walked no distance, so its final
    // position serves as the walker's starting point.
    const double dz = b["position"][2].get<double>() - a["position"][2].get<double>();
    const double walked = b["distance_walked"].get<double>();
    EXPECT_GT(walked, 1.0);
    // Forward is held from frame 760 until 800: 40 frames of 1/60 s at 6 blocks a second make 4
    // blocks, with 0.01 to spare for rounding.
    EXPECT_LT(walked, 40 * 6.0 / 60 + 0.01);
    EXPECT_GE(walked + 1e-3, std::hypot(dx, dz)) << "a straight walk at most";
    EXPECT_TRUE(menu.Report()["player"].is_null()) << "no player in the menu";
}

}  // namespace
