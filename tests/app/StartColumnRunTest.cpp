#include <gtest/gtest.h>

#include "GameProcess.h"

// A start far from the origin: the world loads around the player rather than
// around the origin, and the creatures appear near the player. Started at the
// origin, the loading disc would be unloaded again at once, the player would
// wait on unbuilt ground and the creatures would look for ground that is gone.
TEST(StartColumnRun, AFarStartLoadsAndFillsTheWorldAroundThePlayer) {
    constexpr int X = 3000, Z = -2000;
    // Past the creatures' 20 s wait.
    GameProcess run("start-far", "--headless --seed 1 --scene Game --frames 1300 --start " +
                                     std::to_string(X) + "," + std::to_string(Z));
    ASSERT_EQ(run.Wait(), 0) << run.output();
    const nlohmann::json report = run.Report();
    const nlohmann::json& player = report["player"];
    EXPECT_EQ(player["position"][0].get<float>(), float(X));
    EXPECT_EQ(player["position"][2].get<float>(), float(Z));
    EXPECT_TRUE(player["grounded"].get<bool>() || player["in_water"].get<bool>()) << player;
    EXPECT_EQ(report["streaming"]["frames_unbuilt_under_player"], 0) << report["streaming"];
    EXPECT_EQ(report["streaming"]["columns_unloaded"], 0) << report["streaming"];
    for (const char* kind : {"Aero", "Shadrel", "Brawlo", "Pukich", "Waterblue", "Nibbor"})
        EXPECT_GT(report["objects_by_tag"].value(kind, 0), 0) << kind;
}
