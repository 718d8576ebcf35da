#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "generation/TerrainGenerator.h"
#include "ui/TouchControls.h"

namespace {

const glm::vec2 SCREEN{1280, 720};  // the game's default size, headless too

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
    // four frames in a row cover frames with and without a step next. A
    // finger on the Jump pad goes down and up within its frame.
    const double dt = 1.0 / 144;
    const long at = std::lround(10 / dt);
    const glm::vec2 pad =
        TouchControls::LayoutFor(SCREEN).pads[size_t(TouchControls::Pad::Jump)].center;
    const std::string touchPad = "touch " + std::to_string(pad.x) + " " + std::to_string(pad.y);
    struct Case {
        const char* what;
        std::string flags, tap;
    };
    const std::vector<Case> cases = {{"Space", "", "tap Space"}, {"touch", " --touch", touchPad}};
    std::vector<std::unique_ptr<GameProcess>> runs;
    for (const Case& c : cases)
        for (int k = 0; k < 4; ++k)
            runs.push_back(std::make_unique<GameProcess>(
                std::string("tap-jump-") + c.what + std::to_string(k),
                "--headless --scene Game --seed 1 --dt " + std::to_string(dt) + " --frames " +
                    Frame(dt, 12) + c.flags,
                "at " + std::to_string(at + k) + " " + c.tap + "\n"));
    for (size_t i = 0; i < runs.size(); ++i) {
        ASSERT_EQ(runs[i]->Wait(), 0) << runs[i]->output();
        const nlohmann::json p = runs[i]->Report()["player"];
        ASSERT_TRUE(p.is_object());
        EXPECT_NEAR(JumpHeight(p), 1.0, 0.1)
            << "a tapped jump, " << cases[i / 4].what << " at frame " << at + long(i % 4);
    }
}

TEST(PlayerMendRun, LookWhilePausedOrWithAFreePointerDoesNotSwingTheViewAfterwards) {
    // A look 50 degrees down while the game does not take it, then back to
    // play and a dig. Had the look counted, the dig would reach the ground.
    struct Case {
        const char* what;
        std::string script;
    };
    const std::vector<Case> cases = {
        {"paused, resumed with the panel's button",
         "at 800 tap Escape\nat 805 look 0 -10\nat 810 click ResumeButton\n"},
        {"pointer freed with Tab, locked again by closing the bag",
         "at 800 tap Tab\nat 805 look 0 -10\nat 810 click Bag1\nat 815 click CloseBag\n"},
    };
    const std::string args = "--headless --scene Game --seed 1 --frames 900";
    const std::string dig = "at 830 tap mouse0\n";
    GameProcess idle("look-idle", args), awake("look-awake", args, "at 805 look 0 -10\n" + dig);
    std::vector<std::unique_ptr<GameProcess>> runs;
    for (size_t i = 0; i < cases.size(); ++i)
        runs.push_back(std::make_unique<GameProcess>("look-" + std::to_string(i), args,
                                                     cases[i].script + dig));
    ASSERT_EQ(idle.Wait(), 0) << idle.output();
    ASSERT_EQ(awake.Wait(), 0) << awake.output();
    ASSERT_NE(awake.Report()["world_hash"], idle.Report()["world_hash"])
        << "the same look while playing does reach the ground";
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        ASSERT_EQ(runs[i]->Wait(), 0) << runs[i]->output();
        const nlohmann::json r = runs[i]->Report();
        EXPECT_EQ(r["shell"]["paused"], false);
        EXPECT_EQ(r["shell"]["cursor_locked"], true) << "back to play before the dig";
        EXPECT_EQ(r["world_hash"], idle.Report()["world_hash"]);
    }
}

// Seed 3's sea meets a straight bank whose top is one block above the water
// (blocks up to y 51 at z -58, x -59 to -53) with no level shore within
// five blocks. Started over the sea at (-56, -55) and turned round to face
// the bank, the player falls into the water, then swims at the bank.
TEST(PlayerMendRun, ASwimmerHoldingJumpClimbsOutOverAOneBlockBank) {
    constexpr float WATER_TOP = TerrainGenerator::WATER_LEVEL + 0.5f;
    constexpr float BANK_EDGE_Z = -57.5f;
    const std::string args = "--headless --scene Game --seed 3 --start -56,-55 --frames ";
    const std::string face = "at 1 look 36 0\nat 500 hold Vertical 1\n";
    struct Case {
        const char* what;
        int frames;
        bool jump;
        bool out;  // standing on the bank
    } cases[] = {
        {"on the way to the bank", 520, true, false},
        {"at the bank with Jump held", 660, true, true},
        {"at the bank without Jump", 660, false, false},
    };
    std::vector<std::unique_ptr<GameProcess>> runs;
    for (const Case& c : cases)
        runs.push_back(std::make_unique<GameProcess>(
            std::string("shore-") + std::to_string(runs.size()), args + std::to_string(c.frames),
            face + (c.jump ? "at 500 press Jump\n" : "")));
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        ASSERT_EQ(runs[i]->Wait(), 0) << runs[i]->output();
        const nlohmann::json p = runs[i]->Report()["player"];
        ASSERT_TRUE(p.is_object());
        const float feetY = p["position"][1].get<float>(), z = p["position"][2].get<float>();
        if (c.out) {
            EXPECT_EQ(p["in_water"], false) << p;
            EXPECT_EQ(p["grounded"], true) << p;
            EXPECT_GE(feetY, WATER_TOP + 1 - 0.01f) << p;
            EXPECT_LT(z, BANK_EDGE_Z) << p;
        } else {
            EXPECT_EQ(p["in_water"], true) << p;
            EXPECT_LT(feetY, WATER_TOP) << p;
            EXPECT_GT(z, BANK_EDGE_Z) << p;
        }
    }
}

// Seed 1's sea west of (600, 0) ends at a bank two blocks and more above the
// water (at x 572). Started there facing west (yaw 270), the player swims at
// it holding forward and Jump: it stays in the water rather than hover over
// it against the bank, for as long as the keys are held.
TEST(PlayerMendRun, ASwimmerHoldingJumpAtAHighBankStaysInTheWater) {
    constexpr float WATER_TOP = TerrainGenerator::WATER_LEVEL + 0.5f;
    const std::string args = "--headless --scene Game --seed 1 --start 600,0 --frames ";
    const std::string script = "at 400 look -18 0\nat 400 hold Vertical 1\nat 400 press Jump\n";
    const int frames[] = {800, 1000, 1300};  // at the bank from about frame 780
    std::vector<std::unique_ptr<GameProcess>> runs;
    for (int f : frames)
        runs.push_back(std::make_unique<GameProcess>("high-bank-" + std::to_string(f),
                                                     args + std::to_string(f), script));
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(frames[i]));
        ASSERT_EQ(runs[i]->Wait(), 0) << runs[i]->output();
        const nlohmann::json p = runs[i]->Report()["player"];
        ASSERT_TRUE(p.is_object());
        // It bobs at the top, its middle in and out of the water every
        // half second or so: below the top, off the ground, is in the water.
        const float y = p["position"][1].get<float>();
        EXPECT_LT(y, WATER_TOP) << p;
        EXPECT_GT(y, WATER_TOP - 1.5f) << "swimming, not sunk: " << p;
        EXPECT_EQ(p["grounded"], false) << "not on the bank: " << p;
        EXPECT_LT(p["position"][0].get<float>(), 574.0f) << "at the bank: " << p;
    }
}

// Seed 1's ground is flat for seven blocks ahead of the start (+z, top at
// y 64). A dig six blocks ahead leaves a hole, so the block before it is a
// ledge; the view then skims that block's top face just short of its far
// edge, where a step of 0.01 along the view would land in the hole.
TEST(PlayerMendRun, AViewSkimmingALedgeTopNearItsFarEdgeDigsTheLedge) {
    constexpr float GROUND_TOP = 64.5f, LEDGE_FAR_EDGE = 5.5f;
    constexpr float EYE_HEIGHT = 1.5f, RAY_STEP = 0.01f;
    // Pitches of 14.04 and 15.27 degrees from eyes 1.5 above the ground: the
    // top face's centre 6 ahead, then 5.496 ahead.
    const std::string aim = "at 400 look 0 -2.80725\nat 450 tap mouse0\nat 460 look 0 -0.24608\n";
    const std::string args = "--headless --scene Game --seed 1 --frames 560";
    GameProcess aimed("ledge-aimed", args, aim),
        dug("ledge-dug", args, aim + "at 530 tap mouse0\n");
    ASSERT_EQ(aimed.Wait(), 0) << aimed.output();
    ASSERT_EQ(dug.Wait(), 0) << dug.output();
    const nlohmann::json player = aimed.Report()["player"];
    const nlohmann::json cursor = player["cursor"];
    ASSERT_TRUE(cursor.is_object()) << player;
    // The view meets the ledge's top so close to its far edge that a step of
    // RAY_STEP along the view would cross it ...
    const auto vec = [](const nlohmann::json& a) {
        return glm::vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>());
    };
    const glm::vec3 point = vec(cursor["point"]);
    const glm::vec3 view =
        glm::normalize(point - (vec(player["position"]) + glm::vec3(0, EYE_HEIGHT, 0)));
    EXPECT_EQ(cursor["face"], nlohmann::json({0, 1, 0})) << cursor;
    EXPECT_FLOAT_EQ(point.y, GROUND_TOP) << cursor;
    EXPECT_GT(LEDGE_FAR_EDGE - point.z, 0) << cursor;
    EXPECT_LT(LEDGE_FAR_EDGE - point.z, RAY_STEP * view.z) << cursor;
    // ... the cursor is on the ledge block, not in the hole beyond ...
    EXPECT_EQ(cursor["cell"], nlohmann::json({0, 64, 5})) << cursor;
    EXPECT_EQ(cursor["block"], "Grass") << cursor;
    // ... and the dig takes it away.
    EXPECT_NE(dug.Report()["world_hash"], aimed.Report()["world_hash"]);
    EXPECT_NE(dug.Report()["player"]["cursor"]["cell"], cursor["cell"]) << "the ledge is gone";
}

TEST(PlayerMendRun, DiggingStraightDownEndsOnTheWorldsBottomLayer) {
    // Looking straight down, a dig every half second: each drops the player
    // a block, down to the bottom layer, which stays.
    std::string script = "at 300 look 0 -18\n";
    constexpr int DIGS = 80;  // more than the ground is deep
    for (int i = 0; i < DIGS; ++i) script += "at " + std::to_string(320 + i * 30) + " tap mouse0\n";
    GameProcess run("dig-down", "--headless --scene Game --seed 1 --frames 2800", script);
    ASSERT_EQ(run.Wait(), 0) << run.output();
    const nlohmann::json p = run.Report()["player"];
    ASSERT_TRUE(p.is_object());
    EXPECT_GT(p["highest_y"].get<double>(), 60) << "started on the surface";
    EXPECT_NEAR(p["position"][1].get<double>(), 0.5, 0.01) << "standing on the bottom layer";
    EXPECT_EQ(p["grounded"], true);
    EXPECT_GE(p["lowest_y"].get<double>(), 0.49) << "never below it";
    EXPECT_EQ(p["cursor"]["cell"], nlohmann::json({0, 0, 0}));
    EXPECT_FALSE(p["cursor"]["block"].is_null()) << "pointed at, and still there";
}

}  // namespace
