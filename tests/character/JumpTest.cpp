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
