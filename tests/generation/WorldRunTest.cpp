/*
 * Runs the game as separate headless processes, waits for exit code 0 and checks the JSON report
 * of each. One test compares two runs of the same seed with a run of another seed; the other looks
 * at what a scene without a world reports.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"

namespace {

using GameRun = GameProcess;

TEST(WorldRun, StartUpLoadIsReproducibleBySeed) {
    const std::string args = "--headless --scene Game --frames 3000 --seed ";
    // The three runs go side by side.
    GameRun a("world-seed1-a", args + "1"), b("world-seed1-b", args + "1"),
        c("world-seed2", args + "2");
    std::vector<nlohmann::json> reports;
    for (GameRun* run : {&a, &b, &c}) {
        ASSERT_EQ(run->Wait(), 0) << run->output();
        reports.push_back(run->Report());
        ASSERT_FALSE(reports.back().is_discarded()) << run->output();
    }
    for (const nlohmann::json& r : reports) {
        const nlohmann::json& world = r["world"];
        EXPECT_EQ(world["columns_built"], 113);
        EXPECT_EQ(world["time_loading"], 113);
        EXPECT_EQ(world["load_end"], true);
        // An ASSERT, because get<int>() below throws when the value is null.
        ASSERT_TRUE(world["load_end_frame"].is_number());
        // Worked, not paced: a column a frame, so loading ends near frame 55.
        EXPECT_GE(world["load_end_frame"].get<int>(), 55);
        EXPECT_LT(world["load_end_frame"].get<int>(), 70);
        // Chunks reach at least y 63 in every column and a renderer of
        // every visible chunk is kept.
        EXPECT_GE(world["chunks"].get<int>(), 113 * 4);
        EXPECT_GT(world["meshes"].get<int>(), 113);
        EXPECT_EQ(world["meshes"], world["chunk_renderers"]);
        // Checks the type alone, since CPU seconds vary from run to run.
        EXPECT_TRUE(r["timing"]["generation_cpu_s"].is_number());
        EXPECT_TRUE(r["timing"]["lighting_cpu_s"].is_number());
        EXPECT_TRUE(r["timing"]["meshing_cpu_s"].is_number());
    }
    EXPECT_EQ(reports[0]["world_hash"], reports[1]["world_hash"]);
    // The whole section has to match, so even load_end_frame must be the same in both runs. The
    // CPU times stay out of this comparison because they sit under "timing".
    EXPECT_EQ(reports[0]["world"], reports[1]["world"]);
    EXPECT_NE(reports[0]["world_hash"], reports[2]["world_hash"]);
}

TEST(WorldRun, EmptySceneReportsNoWorld) {
    GameRun run("world-empty", "--headless --scene Empty --frames 2");
    ASSERT_EQ(run.Wait(), 0) << run.output();
    const nlohmann::json r = run.Report();
    // The key must be there with a null value, since operator[] on a const json needs an existing
    // key. The hash is left out altogether, hence contains().
    EXPECT_TRUE(r["world"].is_null());
    EXPECT_FALSE(r.contains("world_hash"));
}

}  // namespace
