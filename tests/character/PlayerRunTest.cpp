#include <sys/wait.h>

#include <array>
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
    // Loading ends near frame 710 for seed 1. Looking 50 degrees down, the
    // ground is within reach of the primary button.
    const std::string args = "--headless --scene Game --seed 1 --frames 900";
    const std::string look = "at 760 look 0 -10\n";
    GameProcess idle("player-idle", args, look),
        dig("player-dig", args, look + "at 800 tap mouse0\nat 830 tap mouse0\n");
    ASSERT_EQ(idle.Wait(), 0) << idle.output();
    ASSERT_EQ(dig.Wait(), 0) << dig.output();
    const nlohmann::json a = idle.Report(), b = dig.Report();
    ASSERT_FALSE(a.is_discarded());
    ASSERT_FALSE(b.is_discarded());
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
    EXPECT_EQ(logged.Report()["log_lines"].get<int>(), quiet.Report()["log_lines"].get<int>() + 2);
    EXPECT_NE(logged.output().find("Sun  "), std::string::npos) << logged.output();
    EXPECT_NE(logged.output().find("  Light "), std::string::npos);
}

}  // namespace
