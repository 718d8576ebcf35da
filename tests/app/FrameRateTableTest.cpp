#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "GameSceneRun.h"
#include "Sanitized.h"
#include "creatures/GameSession.h"
#include "engine/InputScript.h"

// The same game time played at phone and desktop frame lengths gives the same
// creature timers and the same tapped jump: whatever counts, counts seconds.

namespace {

struct FrameLength {
    const char* name;
    const char* id;  // for run folders
    double dt;
};
const FrameLength FRAME_LENGTHS[] = {{"1/144 s", "144", 1.0 / 144},
                                     {"1/60 s", "60", 1.0 / 60},
                                     {"0.05 s", "20", 0.05},
                                     {"0.1 s", "10", 0.1}};

// The frame lengths a test plays: under a sanitizer, where a game runs
// several times slower, only the shortest and the longest (the Release
// suite plays all four).
std::vector<FrameLength> PlayedLengths() {
    if (!sanitized::BUILD) return {std::begin(FRAME_LENGTHS), std::end(FRAME_LENGTHS)};
    return {FRAME_LENGTHS[0], std::end(FRAME_LENGTHS)[-1]};
}

std::string FrameAt(double dt, double seconds) { return std::to_string(std::lround(seconds / dt)); }

std::string RunArgs(double dt, double seconds, int seed = 1) {
    return "--headless --scene Game --seed " + std::to_string(seed) + " --dt " +
           std::to_string(dt) + " --frames " + FrameAt(dt, seconds);
}

constexpr double WITHIN = 0.1;  // of one another

TEST(FrameRateTable, WildCreaturesHopAsOftenAtEveryFrameLength) {
    // From their arrival at 20 s to 320 s: hops per minute of wandering,
    // summed over every creature that wandered on screen, in three worlds
    // (the creatures kept around the player differ by frame length as their
    // paths do, so one world's few decide too little). The player turns
    // every 5 s, so many wander.
    constexpr int SEEDS = 3;
    const std::vector<FrameLength> lengths = PlayedLengths();
    std::vector<std::unique_ptr<GameProcess>> runs;
    for (const FrameLength& f : lengths) {
        std::string script;
        for (int s = 25; s < 320; s += 5) script += "at " + FrameAt(f.dt, s) + " look 18 0\n";
        for (int seed = 1; seed <= SEEDS; ++seed)
            runs.push_back(std::make_unique<GameProcess>(
                std::string("hops-") + f.id + "-" + std::to_string(seed), RunArgs(f.dt, 320, seed),
                script));
    }
    std::vector<double> perMinute;
    for (size_t i = 0; i < lengths.size(); ++i) {
        double hops = 0, seconds = 0;
        for (int seed = 0; seed < SEEDS; ++seed) {
            GameProcess& run = *runs[i * SEEDS + size_t(seed)];
            ASSERT_EQ(run.Wait(), 0) << run.output();
            const nlohmann::json wild = run.Report()["creatures"]["wild"];
            for (const auto& w : wild) {
                hops += w["hops"].get<double>();
                seconds += w["wander_seconds"].get<double>();
            }
        }
        ASSERT_GT(seconds, 300 * SEEDS) << lengths[i].name;
        perMinute.push_back(hops / seconds * 60);
    }
    // The paths differ by frame length, so the figures scatter a little;
    // each lies within 10 % of their mean.
    double mean = 0;
    for (double h : perMinute) mean += h / double(perMinute.size());
    for (size_t i = 0; i < perMinute.size(); ++i)
        EXPECT_NEAR(perMinute[i], mean, WITHIN * mean) << lengths[i].name;
}

TEST(FrameRateTable, TheCompanionHealsEverySevenAndAHalfSecondsAtEveryFrameLength) {
    // A fielded Zibbit at 40 hit points, out of a fight: the game times at
    // which its hit points go up.
    constexpr double HEAL_SECONDS = 7.5;
    for (const FrameLength& f : PlayedLengths()) {
        SCOPED_TRACE(f.name);
        GameSceneRun run(1);
        Engine& engine = run.engine;
        auto script = std::make_shared<InputScript>(InputScript::Parse(
            "at " + FrameAt(f.dt, 10) + " look 0 -60\nat " + FrameAt(f.dt, 10.5) +
                " click Bag1\nat " + FrameAt(f.dt, 11) + " click ButtonZibbit\nat " +
                FrameAt(f.dt, 11.5) + " click CloseBag\n",
            "heal-script"));
        engine.inputSource = [script](Input& in, int64_t frame) { script->Apply(in, frame); };
        while (engine.time.time < 12) engine.Frame(f.dt);
        ASSERT_TRUE(GameSession::Of(engine.scene()).companion_object) << "fielded";
        GameSession::Of(engine.scene()).companion_hp = 40;
        std::vector<double> heals;
        int hp = 40;
        while (engine.time.time < 12 + 6 * HEAL_SECONDS + 1 &&
               GameSession::Of(engine.scene()).companion_object) {
            engine.Frame(f.dt);
            if (GameSession::Of(engine.scene()).companion_hp > hp)
                heals.push_back(engine.time.time);
            hp = GameSession::Of(engine.scene()).companion_hp;
        }
        ASSERT_GE(heals.size(), 5u) << "healed up to full";
        for (size_t i = 1; i < heals.size(); ++i)
            EXPECT_NEAR(heals[i] - heals[i - 1], HEAL_SECONDS, WITHIN * HEAL_SECONDS)
                << "heal " << i;
        EXPECT_EQ(hp, FULL_HIT_POINTS);
    }
}

TEST(FrameRateTable, ATappedJumpRisesAsHighAtEveryFrameLength) {
    // A tap of Space at 10 s, the player standing on seed 1's plain; the
    // height the feet reached over where they land.
    std::vector<std::unique_ptr<GameProcess>> runs;
    for (const FrameLength& f : FRAME_LENGTHS)
        runs.push_back(std::make_unique<GameProcess>(std::string("tap-rise-") + f.id,
                                                     RunArgs(f.dt, 12),
                                                     "at " + FrameAt(f.dt, 10) + " tap Space\n"));
    std::vector<double> rise;
    for (size_t i = 0; i < runs.size(); ++i) {
        ASSERT_EQ(runs[i]->Wait(), 0) << runs[i]->output();
        const nlohmann::json p = runs[i]->Report()["player"];
        ASSERT_EQ(p["grounded"], true) << FRAME_LENGTHS[i].name;
        rise.push_back(p["highest_y"].get<double>() - p["position"][1].get<double>());
        EXPECT_NEAR(rise.back(), 1.0, 0.1) << FRAME_LENGTHS[i].name << ": a tap rises one block";
    }
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_NEAR(rise[i], rise[1], 0.05) << FRAME_LENGTHS[i].name << " against 1/60 s";
}

}  // namespace
