#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "services/Log.h"
#include "services/SavedKeys.h"

// Scripted runs of the real game scene (seed 1) for the creature game's
// mends, read from the report's "creatures" and "shell" sections. The player
// stands at (0, 64.5, 0) on seed 1's plain, facing +z, from about frame 400 on.

namespace {

constexpr double BALL_RADIUS = 0.2;  // the thrown ball's sphere

double Y(const nlohmann::json& entry) { return entry["position"][1].get<double>(); }

using Vec = std::array<double, 3>;

Vec V(const nlohmann::json& a) {
    return {a[0].get<double>(), a[1].get<double>(), a[2].get<double>()};
}
double Distance(const Vec& a, const Vec& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// A view direction in degrees: yaw from +z toward +x, pitch up from level.
struct View {
    double yaw, pitch;
};
View ViewAlong(const Vec& from, const Vec& to) {
    const double dx = to[0] - from[0], dy = to[1] - from[1], dz = to[2] - from[2];
    constexpr double DEGREES = 180 / std::numbers::pi;
    return {std::atan2(dx, dz) * DEGREES, std::atan2(dy, std::hypot(dx, dz)) * DEGREES};
}

// The script's look that turns the view `now` to face `target` from `eye`.
std::string LookAt(const Vec& eye, View now, const Vec& target) {
    constexpr double DEGREES_PER_UNIT = 5;
    const View goal = ViewAlong(eye, target);
    const double yaw = std::remainder(goal.yaw - now.yaw, 360.0);
    return "look " + std::to_string(yaw / DEGREES_PER_UNIT) + " " +
           std::to_string((goal.pitch - now.pitch) / DEGREES_PER_UNIT) + "\n";
}

TEST(CreatureMendRun, AThrownBallLiesOnTheTerrainItMeets) {
    // Thrown at frame 500 and read 3.5 s later, inside its 4 s life.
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
            "ball-lands-" + std::to_string(i), "--headless --scene Game --seed 1 --frames 710",
            std::string("at 490 look ") + cases[i].look + "\nat 500 tap Kaptoball\n"));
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

TEST(CreatureMendRun, TheBattleRayStopsAtTerrain) {
    // Frames of 0.05 s: the view settles on a look within its frame. The
    // companion is out first (without one no ray starts a battle anyway);
    // a press with the view level gives the ray's origin and direction.
    const std::string args = "--headless --scene Game --seed 1 --dt 0.05 --frames ";
    const std::string field =
        "at 405 look 0 -60\n"
        "at 410 click Bag1\n"
        "at 415 click ButtonZibbit\n"
        "at 420 click CloseBag\n"
        "at 425 look 0 18\n"
        "at 430 tap AttackRay\n";
    GameProcess probe("ray-probe", args + "432", field);
    ASSERT_EQ(probe.Wait(), 0) << probe.output();
    const nlohmann::json start = probe.Report();
    const nlohmann::json& shot = start["creatures"]["battle_ray"]["last"];
    ASSERT_TRUE(shot.is_object()) << start["creatures"].dump();
    ASSERT_TRUE(start["creatures"]["companion"].is_object());
    const Vec eye = V(shot["from"]);
    const View level = ViewAlong(eye, V(shot["to"]));

    // The creatures off screen stand where they are until the ray's press:
    // each is aimed at from where the player stands.
    struct Aim {
        std::string kind;
        Vec centre;  // of its ray box
        std::unique_ptr<GameProcess> run;
    };
    std::vector<Aim> aims;
    for (const auto& w : start["creatures"]["wild"]) {
        if (!w["resting"].get<bool>()) continue;
        Aim a{w["kind"], V(w["position"]), nullptr};
        a.centre[1] += 0.5;
        a.run = std::make_unique<GameProcess>(
            "ray-" + std::to_string(aims.size()), args + "435",
            field + "at 432 " + LookAt(eye, level, a.centre) + "at 433 tap AttackRay\n");
        aims.push_back(std::move(a));
    }
    ASSERT_GE(aims.size(), 3u) << start["creatures"]["wild"].dump();

    std::vector<const Aim*> inSight;
    int behindTerrain = 0;
    for (const Aim& a : aims) {
        ASSERT_EQ(a.run->Wait(), 0) << a.run->output();
        const std::string what =
            a.kind + " " + std::to_string(Distance(eye, a.centre)) + " blocks away";
        const nlohmann::json c = a.run->Report()["creatures"];
        const nlohmann::json& s = c["battle_ray"]["last"];
        const double beam = Distance(V(s["from"]), V(s["to"]));
        if (s["outcome"] == "targeted") {
            // In plain sight: the companion goes for it.
            inSight.push_back(&a);
            EXPECT_EQ(s["target"], a.kind) << what;
            EXPECT_EQ(c["companion"]["enemy"], a.kind) << what;
            EXPECT_EQ(c["companion"]["fighting"], true) << what;
            EXPECT_NEAR(beam, Distance(eye, a.centre), 1.0) << what;
        } else {
            // A miss only where the terrain stops the ray short of it.
            ++behindTerrain;
            EXPECT_EQ(s["outcome"], "missed") << what;
            EXPECT_LT(beam, Distance(eye, a.centre) - 1) << what << ": a miss for lack of aim";
            EXPECT_TRUE(c["companion"]["enemy"].is_null()) << what;
        }
    }
    EXPECT_GE(inSight.size(), 1u) << "a creature in plain sight of seed 1's start";
    EXPECT_GE(behindTerrain, 1) << "a creature behind a hill from seed 1's start";

    // The same creatures from a pit three blocks deep dug under the
    // player's feet (looking straight down): the pit's wall is in the way.
    const std::string dig =
        "at 435 look 0 -18\n"
        "at 440 tap mouse0\n"
        "at 450 tap mouse0\n"
        "at 460 tap mouse0\n";
    const Vec pitEye = {eye[0], eye[1] - 3, eye[2]};
    std::vector<std::unique_ptr<GameProcess>> pits;
    for (const Aim* a : inSight)
        pits.push_back(std::make_unique<GameProcess>(
            "ray-pit-" + std::to_string(pits.size()), args + "473",
            field + dig + "at 470 " + LookAt(pitEye, {level.yaw, -90}, a->centre) +
                "at 471 tap AttackRay\n"));
    for (size_t i = 0; i < pits.size(); ++i) {
        ASSERT_EQ(pits[i]->Wait(), 0) << pits[i]->output();
        const std::string what = inSight[i]->kind + " seen from the pit";
        const nlohmann::json pit = pits[i]->Report();
        EXPECT_EQ(Y(pit["player"]), Y(start["player"]) - 3) << what;
        const nlohmann::json& p = pit["creatures"]["battle_ray"]["last"];
        EXPECT_EQ(p["outcome"], "missed") << what;
        EXPECT_LT(Distance(V(p["from"]), V(p["to"])), 1.5) << what << ": the beam ends at its wall";
        EXPECT_TRUE(pit["creatures"]["companion"]["enemy"].is_null()) << what;
    }
}

TEST(CreatureMendRun, WildCreaturesLeftOffScreenStandStill) {
    // The creatures start at 20 s out of the player's view, behind it. The
    // player turns to watch them wander (and hop when stuck), then turns
    // back: those it watched are off screen from then on. Read 3 s and 5 s
    // after the turn back.
    constexpr int FACE_FRAME = 1210, TURN_FRAME = 1400;
    const std::string script = "at " + std::to_string(FACE_FRAME) + " look 36 0\nat " +
                               std::to_string(TURN_FRAME) + " look 36 0\n";
    const double turnTime = TURN_FRAME / 60.0;
    GameProcess early("resting-early", "--headless --scene Game --seed 1 --frames 1580", script);
    GameProcess late("resting-late", "--headless --scene Game --seed 1 --frames 1700", script);
    ASSERT_EQ(early.Wait(), 0) << early.output();
    ASSERT_EQ(late.Wait(), 0) << late.output();
    const nlohmann::json before = early.Report()["creatures"]["wild"];
    const nlohmann::json after = late.Report()["creatures"]["wild"];
    // None left play meanwhile; a creature topped up near the player comes last.
    ASSERT_GE(after.size(), before.size());
    int wandered = 0;
    for (size_t i = 0; i < before.size(); ++i) {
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
        // Or kept still at the edge of the loaded world, where it wandered to.
        EXPECT_TRUE(w["grounded"].get<bool>() || w["held"].get<bool>()) << what;
        // On a block's top 3 s after the turn, it is there 5 s after (one
        // balanced on an edge then may still slide off it).
        const double y = Y(before[i]);
        if (before[i]["grounded"].get<bool>() && y + 0.5 == std::floor(y + 0.5)) {
            EXPECT_EQ(Y(w), y) << what << ": kept its height";
        }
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
        {"none stored, Q pressed", 0, "at 500 tap Kaptoball\n", false, true},
        {"three stored", 3, "", true, false},
        {"the last one thrown, cooled down", 1, "at 200 tap Kaptoball\n", false, false},
        {"none stored, five from the offer, its video watched", 0,
         "at 200 click BallsPlus\nat 210 click VexballsRewardedWatch\n", true, false},
    };
    std::vector<std::unique_ptr<GameProcess>> runs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int balls = cases[i].storedBalls;
        runs.push_back(std::make_unique<GameProcess>(
            "ball-ready-" + std::to_string(i), "--headless --scene Game --seed 1 --frames 560",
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
        EXPECT_EQ(TextShown(r, "KaptoballReady"), cases[i].ready)
            << cases[i].what << ": " << r["shell"]["texts_shown"].dump() << " "
            << r["creatures"]["balls"];
        EXPECT_EQ(TextShown(r, "TextKaptoballOut"), cases[i].outOfBalls) << cases[i].what;
    }
}

}  // namespace
