#include <gtest/gtest.h>

#include "CharacterWorld.h"
#include "character/CharacterInputController.h"

namespace {

// A pool of water one block deep (cells at y 10, top 10.5) over a stone
// floor at y 9, and a stone bank from x 1 on, `height` blocks above the
// floor. A swimmer in the pool swims towards +x with Jump held.
constexpr float WATER_TOP = 10.5f;

struct Shore {
    CharacterWorld w{CharacterWorld::Controlled};
    bool jump = true;

    explicit Shore(int height) {
        w.Floor(9, -6, 30, -4, 4);
        for (int x = -6; x <= 0; ++x)
            for (int z = -4; z <= 4; ++z) w.Put(w.water, x, 10, z);
        for (int y = 10; y < 10 + height; ++y) w.Floor(y, 1, 30, -4, 4);
        w.SetFeet({-2, 9.5f, 0});
        w.engine.inputSource = [this](Input& in, int64_t) {
            in.SetAxis("Horizontal", 1);
            in.SetButton("Jump", jump);
        };
    }
};

TEST(ShoreClimb, ASwimmerClimbsABankOneBlockAboveTheWaterButNotTwo) {
    struct Case {
        const char* what;
        int height;  // bank blocks above the floor
        bool jump;
        bool out;  // up on the bank at the end (Jump still held: it may be hopping)
    };
    for (const Case c : {Case{"bank level with the water", 1, true, true},
                         Case{"one block above the water", 2, true, true},
                         Case{"one block above, no Jump", 2, false, false},
                         Case{"two blocks above the water", 3, true, false}}) {
        Shore s(c.height);
        s.jump = c.jump;
        s.w.Step(150);  // three seconds
        const glm::vec3 feet = s.w.Feet();
        const float top = 9.5f + float(c.height);
        const bool out = feet.x > 1.5f && feet.y > top - 0.05f;
        EXPECT_EQ(out, c.out) << c.what << ": feet at " << feet.x << ", " << feet.y;
        if (!c.out) {
            EXPECT_LT(feet.x, 1.0f) << c.what << ": still in the pool";
            EXPECT_LT(feet.y, WATER_TOP) << c.what << ": swimming, not hovering over the water";
        }
    }
}

}  // namespace
