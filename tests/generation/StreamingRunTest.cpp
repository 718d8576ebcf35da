#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"

namespace {

// Holds the axes given, taps Jump every 20 frames (over hills, out of
// water) and turns a little every `turnEvery` frames: a player exploring.
std::string Explore(const std::string& hold, int frames, int turnEvery = 0, float turn = 0) {
    std::string s = hold;
    for (int f = 20; f < frames; f += 20) s += "at " + std::to_string(f) + " tap Jump\n";
    if (turnEvery == 0) return s;
    for (int f = turnEvery; f < frames; f += turnEvery)
        s += "at " + std::to_string(f) + " look " + std::to_string(turn) + " 0\n";
    return s;
}

TEST(StreamingRun, ThreadCountsMakeTheSameWorld) {
    struct Script {
        const char* name;
        std::string text;
    };
    // Looking down at the ground once the player has landed: dig twice,
    // then build one block back (right button) and dig beside it.
    const std::string dig =
        "at 400 look 0 -10\nat 440 tap mouse0\nat 470 tap mouse0\nat 500 tap mouse1\n"
        "at 520 look 4 0\nat 540 tap mouse0\n";
    const std::vector<Script> scripts = {{"stand", ""}, {"dig", dig}};
    std::vector<std::string> hashes;
    for (const Script& script : scripts) {
        std::vector<std::unique_ptr<GameProcess>> runs;
        for (int threads : {0, 1, 2, 8})
            runs.push_back(std::make_unique<GameProcess>(
                std::string("threads-") + script.name + "-" + std::to_string(threads),
                "--headless --scene Game --seed 3 --frames 3000 --threads " +
                    std::to_string(threads),
                script.text));
        std::string first;
        for (auto& run : runs) {
            ASSERT_EQ(run->Wait(), 0) << run->output();
            const nlohmann::json r = run->Report();
            ASSERT_FALSE(r.is_discarded()) << run->output();
            const std::string hash = r["world_hash"];
            // Standing still, the whole view disc is built and meshed, after loading.
            const nlohmann::json& streaming = r["streaming"];
            ASSERT_TRUE(streaming["view_filled_seconds"].is_number()) << streaming;
            EXPECT_GE(streaming["view_filled_seconds"].get<double>(),
                      streaming["load_end_seconds"].get<double>());
            if (first.empty()) first = hash;
            EXPECT_EQ(hash, first)
                << script.name << " with " << r["streaming"]["threads"] << " threads";
        }
        hashes.push_back(first);
    }
    EXPECT_NE(hashes[0], hashes[1]) << "the dig script changed nothing";
}

TEST(StreamingRun, WalksNeverLeaveTheWorld) {
    // The walks that used to fall out of the world or end buried.
    struct Walk {
        int seed;
        const char* name;
        std::string script;
    };
    constexpr int FRAMES = 6000;
    const std::vector<Walk> walks = {
        {1, "minus-x-from-frame-1", Explore("at 1 hold Horizontal -1\n", FRAMES)},
        {4, "forward-turning", Explore("at 1 hold Vertical 1\n", FRAMES, 400, 40)},
        {3, "diagonal", Explore("at 1 hold Vertical 1\nat 1 hold Horizontal 1\n", FRAMES)},
    };
    std::vector<std::unique_ptr<GameProcess>> runs;
    for (const Walk& w : walks)
        runs.push_back(std::make_unique<GameProcess>(
            std::string("walk-") + w.name,
            "--headless --scene Game --threads 2 --frames " + std::to_string(FRAMES) + " --seed " +
                std::to_string(w.seed),
            w.script));
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(walks[i].name);
        ASSERT_EQ(runs[i]->Wait(), 0) << runs[i]->output();
        const nlohmann::json r = runs[i]->Report();
        ASSERT_FALSE(r.is_discarded()) << runs[i]->output();
        const nlohmann::json& streaming = r["streaming"];
        const nlohmann::json& player = r["player"];
        EXPECT_GE(player["lowest_y"].get<double>(), 0.0) << player;
        EXPECT_GE(player["distance_walked"].get<double>(), 100.0) << player;
        EXPECT_EQ(streaming["frames_unbuilt_under_player"], 0) << streaming;
        // Far columns go: what stays loaded is about the disc of the view
        // distance + 2, not the whole walk.
        EXPECT_GT(streaming["columns_unloaded"].get<int>(), 0) << streaming;
        EXPECT_LE(streaming["columns_loaded"].get<int>(), 260) << streaming;
    }
}

}  // namespace
