#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "platform/Log.h"
#include "platform/SavedKeys.h"

// Scripted runs of the real game scene (seed 1) for the creature game's
// mends, read from the report's "creatures" and "shell" sections. The player
// stands at (0, 64.5, 0) on seed 1's plain, facing +z, long before frame 700.

namespace {

constexpr double BALL_RADIUS = 0.2;  // the thrown ball's sphere

double Y(const nlohmann::json& entry) { return entry["position"][1].get<double>(); }

bool Shows(const nlohmann::json& report, const std::string& name) {
    for (const auto& n : report["shell"]["texts_shown"])
        if (n == name) return true;
    return false;
}

TEST(CreatureMendRun, AThrownBallLiesOnTheTerrainItMeets) {
    // Thrown at frame 710 and read 3.5 s later, inside its 4 s life.
    struct Case {
        const char* what;
        const char* look;  // DX DY, 5 degrees a unit; negative DY looks down
    };
    const Case cases[] = {
        {"down at the feet", "0 -9"},
        {"straight ahead", "0 0"},
        {"high, to come down far off", "0 9"},
        {"at a bank two blocks high, to drop to its foot", "9 2"},
    };
    std::vector<std::unique_ptr<GameProcess>> runs;
    for (size_t i = 0; i < std::size(cases); ++i)
        runs.push_back(std::make_unique<GameProcess>(
            "ball-lands-" + std::to_string(i), "--headless --scene Game --seed 1 --frames 920",
            std::string("at 700 look ") + cases[i].look + "\nat 710 tap Kaptoball\n"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_EQ(runs[i]->Wait(), 0) << runs[i]->output();
        const nlohmann::json c = runs[i]->Report()["creatures"];
        ASSERT_TRUE(c.is_object()) << cases[i].what;
        ASSERT_EQ(c["thrown_balls"].size(), 1u) << cases[i].what;
        const nlohmann::json& ball = c["thrown_balls"][0];
        EXPECT_EQ(ball["landed"], true) << cases[i].what << ": " << ball.dump();
        ASSERT_TRUE(ball["ground_y"].is_number()) << cases[i].what;
        EXPECT_NEAR(Y(ball), ball["ground_y"].get<double>() + BALL_RADIUS, 0.05)
            << cases[i].what << ": on the top of its column, not in it nor on a wall";
        const double flown =
            std::hypot(ball["position"][0].get<double>(), ball["position"][2].get<double>());
        EXPECT_GT(flown, 0.8) << cases[i].what << ": it flew first";
    }
}

TEST(CreatureMendRun, WildCreaturesLeftOffScreenStandStill) {
    // The player watches the creatures ahead wander (and hop when stuck)
    // from their start at 20 s, then turns around: those ahead are off
    // screen from then on. Read 3 s and 5 s after the turn.
    constexpr int TURN_FRAME = 1400;
    const std::string script = "at " + std::to_string(TURN_FRAME) + " look 36 0\n";
    const double turnTime = TURN_FRAME / 60.0;
    GameProcess early("resting-early", "--headless --scene Game --seed 1 --frames 1580", script);
    GameProcess late("resting-late", "--headless --scene Game --seed 1 --frames 1700", script);
    ASSERT_EQ(early.Wait(), 0) << early.output();
    ASSERT_EQ(late.Wait(), 0) << late.output();
    const nlohmann::json before = early.Report()["creatures"]["wild"];
    const nlohmann::json after = late.Report()["creatures"]["wild"];
    ASSERT_EQ(before.size(), after.size()) << "none left play meanwhile";
    int wandered = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        const nlohmann::json& w = after[i];
        ASSERT_EQ(w["kind"], before[i]["kind"]);
        // Only the ones that wandered on screen before the turn ever jump.
        if (!w["resting"].get<bool>() || w["last_jump_time"].is_null()) continue;
        ++wandered;
        const std::string what = w["kind"].get<std::string>() + " " + w["position"].dump();
        EXPECT_TRUE(before[i]["resting"].get<bool>()) << what;
        // The visible state is refreshed every 10 frames, and a jump started
        // just before the turn still ends on the ground.
        EXPECT_LT(w["last_jump_time"].get<double>(), turnTime + 0.5)
            << what << ": took off again while resting";
        EXPECT_EQ(w["grounded"], true) << what;
        EXPECT_EQ(Y(w), Y(before[i])) << what << ": kept its height";
    }
    EXPECT_GE(wandered, 3) << "creatures wandered on screen before the turn: " << after.dump();
}

TEST(CreatureMendRun, TheBallReadySignShowsOnlyWithABallToThrow) {
    struct Case {
        const char* what;
        int storedBalls;
        const char* script;
        bool ready;       // "Ball ready (Q)"
        bool outOfBalls;  // "No balls left!"
    };
    const Case cases[] = {
        {"none stored", 0, "", false, false},
        {"none stored, Q pressed", 0, "at 900 tap Kaptoball\n", false, true},
        {"three stored", 3, "", true, false},
        {"the last one thrown, cooled down", 1, "at 700 tap Kaptoball\n", false, false},
        {"none stored, five from the offer", 0,
         "at 700 click BallsPlus\nat 710 click VexballsRewardedWatch\n", true, false},
    };
    std::vector<std::unique_ptr<GameProcess>> runs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int balls = cases[i].storedBalls;
        runs.push_back(std::make_unique<GameProcess>(
            "ball-ready-" + std::to_string(i), "--headless --scene Game --seed 1 --frames 960",
            cases[i].script, [balls](const std::filesystem::path& dataDir) {
                Log log;
                log.SetEcho(false);
                SavedKeys keys(dataDir, log);
                keys.SetInt("First_Time", 1);  // not a first start: no five free balls
                keys.SetInt("Balls", balls);
            }));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_EQ(runs[i]->Wait(), 0) << runs[i]->output();
        const nlohmann::json r = runs[i]->Report();
        ASSERT_TRUE(r["shell"].is_object()) << cases[i].what;
        EXPECT_EQ(Shows(r, "KaptoballReady"), cases[i].ready)
            << cases[i].what << ": " << r["shell"]["texts_shown"].dump() << " "
            << r["creatures"]["balls"];
        EXPECT_EQ(Shows(r, "TextKaptoballOut"), cases[i].outOfBalls) << cases[i].what;
    }
}

}  // namespace
