#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "CharacterWorld.h"
#include "character/CharacterInputController.h"

namespace {

// A player standing on a stone floor whose top lies at y 9.5, driven frame by
// frame at a chosen frame length; `input(frame)` plays this frame's input.
struct Jumper {
    CharacterWorld w{CharacterWorld::Controlled};
    CharacterMotor& motor = *w.player->GetComponent<CharacterMotor>();
    std::function<void(Input&, int64_t)> input;
    double dt;

    explicit Jumper(double frameLength) : dt(frameLength) {
        w.engine.inputSource = [this](Input& in, int64_t frame) {
            if (input) input(in, frame);
        };
        w.Floor(9, -10, 10, -10, 10);
        w.SetFeet({0, 9.5f, 0});
        Run(0.1);  // finds the ground
    }
    int64_t Frame() const { return w.engine.time.frameCount; }
    // Frames for `seconds` of game time; the highest feet height above the floor.
    float Run(double seconds) {
        float top = 0;
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            w.engine.Frame(dt);
            top = std::max(top, w.Feet().y - 9.5f);
        }
        return top;
    }
};

TEST(HeldJump, PeakHeightDoesNotDependOnTheFrameLength) {
    std::vector<float> peaks;
    for (const double dt : {1.0 / 144, 1.0 / 60, 0.05, 0.1, 0.2}) {
        Jumper j(dt);
        j.input = [](Input& in, int64_t) { in.SetButton("Jump", true); };
        const float peak = j.Run(1.0);
        EXPECT_NEAR(peak, 2.4f, 0.1f) << "frame length " << dt;
        peaks.push_back(peak);
    }
    const auto [lo, hi] = std::minmax_element(peaks.begin(), peaks.end());
    EXPECT_LE(*hi - *lo, 0.05f) << "lowest " << *lo << ", highest " << *hi;
}

// A player whose capsule meets a lone block only at its edge or corner: the
// contact is the rounded bottom against that edge, slanted (its normal well
// below 0.7 up), and still counts as ground to jump from while the player
// slides off.
TEST(EdgeStand, OnABlockEdgeOrCornerThePlayerIsGroundedAndJumps) {
    constexpr float TOP = 9.5f;           // the block's top face
    constexpr float EDGE_OVER = 0.3f;     // the capsule's axis this far past a side (radius 0.35)
    constexpr float CORNER_OVER = 0.22f;  // past both sides: 0.31 from the corner
    constexpr int MAX_STEPS = 20, JUMP_STEPS = 25;
    struct Case {
        const char* what;
        float x, z;
    } cases[] = {
        {"edge +x", 0.5f + EDGE_OVER, 0},
        {"edge -z", 0, -0.5f - EDGE_OVER},
        {"corner", 0.5f + CORNER_OVER, 0.5f + CORNER_OVER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterWorld w{CharacterWorld::Controlled};
        bool jump = false;
        w.engine.inputSource = [&](Input& in, int64_t) { in.SetButton("Jump", jump); };
        w.Put(w.stone, 0, 9, 0);
        w.SetFeet({c.x, TOP + 0.05f, c.z});
        CharacterMotor& motor = *w.player->GetComponent<CharacterMotor>();
        int steps = 0;
        while (!motor.IsGrounded() && steps < MAX_STEPS) w.Step(), ++steps;
        ASSERT_TRUE(motor.IsGrounded()) << "never grounded on the block";
        EXPECT_GT(w.Feet().y, TOP - 0.5f) << "it rests on the block, not below it";
        const float before = w.Feet().y;
        jump = true;
        float top = before;
        for (int i = 0; i < JUMP_STEPS; ++i) {
            w.Step();
            top = std::max(top, w.Feet().y);
        }
        EXPECT_GT(top - before, 1.0f) << "it jumps";
    }
}

TEST(JumpTap, EveryShortPressJumps) {
    struct Case {
        const char* what;
        double dt;
        int downFrames;  // 0: down and up within one frame, as a quick touch
    };
    for (const Case c :
         {Case{"key at 144 fps", 1.0 / 144, 1}, Case{"key at 60 fps", 1.0 / 60, 1},
          Case{"touch at 144 fps", 1.0 / 144, 0}, Case{"touch at 60 fps", 1.0 / 60, 0}}) {
        Jumper j(c.dt);
        int jumps = 0;
        for (int tap = 0; tap < 12; ++tap) {
            const int64_t at = j.Frame();
            j.input = [&](Input& in, int64_t frame) {
                if (frame == at) in.SetButton("Jump", true);
                if (frame == at + c.downFrames) in.SetButton("Jump", false);
            };
            // Taps a few milliseconds apart in the physics step, landed before the next.
            const float peak = j.Run(1.0 + 0.003 * tap);
            if (peak > 0.9f) ++jumps;
            EXPECT_LT(peak, 1.1f) << c.what << ": a tap is a short jump";
        }
        EXPECT_EQ(jumps, 12) << c.what;
    }
}

}  // namespace
