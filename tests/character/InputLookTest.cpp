#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "CharacterWorld.h"
#include "character/CharacterInputController.h"
#include "character/EulerAngles.h"
#include "character/MouseLook.h"

namespace {

// A player with both motors and the input controller; `input(frame)` plays
// this frame's input after the engine cleared last frame's.
struct Controlled : testing::Test {
    CharacterWorld w{CharacterWorld::Controlled};
    CharacterMotor& motor = *w.player->GetComponent<CharacterMotor>();
    CharacterMotorSwimming& swim = *w.player->GetComponent<CharacterMotorSwimming>();
    CharacterInputController& controller = *w.player->GetComponent<CharacterInputController>();
    std::function<void(Input&, int64_t)> input;

    Controlled() {
        w.engine.inputSource = [this](Input& in, int64_t frame) {
            if (input) input(in, frame);
        };
    }
};

TEST_F(Controlled, DiagonalInputIsNoFasterAndFollowsTheBody) {
    input = [](Input& in, int64_t) {
        in.SetAxis("Horizontal", 1);
        in.SetAxis("Vertical", 1);
    };
    w.SetFeet({0, 60, 0});
    w.Step();
    EXPECT_NEAR(glm::length(motor.inputMoveDirection), 1.0f, 1e-5f);
    EXPECT_NEAR(motor.inputMoveDirection.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(motor.inputMoveDirection.z, std::sqrt(0.5f), 1e-5f);

    // Turned a quarter to the right, "forward" is world +x.
    input = [](Input& in, int64_t) {
        in.SetAxis("Horizontal", 0);
        in.SetAxis("Vertical", 0.5f);
    };
    w.player->transform().localRotation = EulerDegrees(0, 90, 0);
    w.Step();
    EXPECT_NEAR(motor.inputMoveDirection.x, 0.5f, 1e-5f);
    EXPECT_NEAR(motor.inputMoveDirection.z, 0.0f, 1e-5f);
}

// The fixture outside a TEST_F, so that one test can make several.
struct LandingJump : Controlled {
    void TestBody() override {}
    // The frame on which the falling player first stands.
    int LandingFrame() {
        for (int f = 0; f < 200; ++f) {
            w.Step();
            if (motor.IsGrounded()) return f;
        }
        return -1;
    }
};

TEST(JumpBuffer, PressJustBeforeLandingStillJumps) {
    int landing;
    {
        LandingJump probe;
        probe.w.Floor(9);
        probe.w.SetFeet({0, 11.5f, 0});
        landing = probe.LandingFrame();
        ASSERT_GT(landing, 20);
    }
    struct Case {
        int lead;  // frames of 0.02 s between the press and landing
        bool jumps;
    };
    for (const Case c : {Case{7, true}, Case{1, true}, Case{13, false}}) {
        LandingJump t;
        t.w.Floor(9);
        t.w.SetFeet({0, 11.5f, 0});
        const int press = landing - c.lead;
        t.input = [press](Input& in, int64_t frame) {
            if (frame >= press) in.SetButton("Jump", true);
        };
        t.w.Step(landing + 1);
        float top = 0;
        for (int i = 0; i < 30; ++i) {
            t.w.Step();
            top = std::max(top, t.w.Feet().y - 9.5f);
        }
        EXPECT_EQ(top > 0.5f, c.jumps) << "pressed " << c.lead << " frames before landing";
    }
}

TEST_F(Controlled, ReleasingAtOnceClearsTheRequest) {
    w.Floor(9);
    w.SetFeet({0, 9.5f, 0});
    input = [](Input& in, int64_t frame) { in.SetButton("Jump", frame == 3); };
    w.Step(4);  // frames 0..3
    EXPECT_TRUE(motor.inputJump);
    EXPECT_TRUE(motor.holdingInputJump);
    w.Step();
    EXPECT_FALSE(motor.inputJump);
    EXPECT_FALSE(motor.holdingInputJump);
    EXPECT_EQ(controller.jumpPressedTime, CharacterInputController::NO_JUMP);
}

TEST_F(Controlled, WaterPicksTheSwimmingMotorByTheProbeCell) {
    // The probe sits a fifth of the way up the capsule: 0.5 above the feet
    // for a height of 2.5, so it lands on cell boundaries exactly.
    w.collider->height = 2.5f;
    w.collider->radius = 0.4f;
    struct Case {
        float feetY;
        int waterY;
        bool inWater;
    };
    const Case cases[] = {
        {10.0f, 10, true},                      // probe 10.5 rounds to the even cell 10
        {10.0f, 11, false},                     // ... not 11
        {11.0f, 12, true},                      // probe 11.5 rounds to 12
        {11.0f, 11, false}, {10.2f, 11, true},  // probe 10.7
    };
    for (const Case& c : cases) {
        for (int y = 8; y <= 14; ++y) w.Put(nullptr, 3, y, 0);
        w.Put(w.water, 3, c.waterY, 0);
        w.SetFeet({3, c.feetY, 0});
        EXPECT_EQ(controller.IsInWater(), c.inWater) << c.feetY << " over water at " << c.waterY;
    }

    // In water: the swimming motor runs, the jump button means rise and no
    // jump press is remembered.
    for (int y = 0; y <= 20; ++y) w.Put(w.water, 0, y, 0);
    w.SetFeet({0, 10, 0});
    input = [](Input& in, int64_t) {
        in.SetButton("Jump", true);
        in.SetAxis("Vertical", 1);
    };
    w.Step();
    EXPECT_TRUE(swim.enabled());
    EXPECT_FALSE(motor.enabled());
    EXPECT_TRUE(swim.inputEmersion);
    EXPECT_NEAR(swim.inputMoveDirection.z, 1.0f, 1e-6f);
    EXPECT_EQ(controller.jumpPressedTime, CharacterInputController::NO_JUMP);

    // Out of it the same frame the probe leaves the fluid.
    w.SetFeet({0, 30, 0});
    w.Step();
    EXPECT_FALSE(swim.enabled());
    EXPECT_TRUE(motor.enabled());
}

TEST_F(Controlled, NoMapMeansNoWater) {
    w.Put(w.water, 0, 10, 0);
    w.SetFeet({0, 9.8f, 0});
    EXPECT_TRUE(controller.IsInWater());
    controller.map = nullptr;
    EXPECT_FALSE(controller.IsInWater());
}

TEST(EulerAngles, ReadBackWhatEulerDegreesBuilt) {
    struct Case {
        glm::vec3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{30, 0, 0}, {30, 0, 0}},     {{-10, 0, 0}, {350, 0, 0}},
        {{0, 200, 0}, {0, 200, 0}}, {{20, -45, 0}, {20, 315, 0}}, {{10, 20, 30}, {10, 20, 30}},
        {{90, 0, 0}, {90, 0, 0}},   {{0, 720, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec3 e = EulerAnglesDegrees(EulerDegrees(c.in.x, c.in.y, c.in.z));
        for (int i = 0; i < 3; ++i) {
            float diff = std::fmod(std::abs(e[i] - c.out[i]), 360.0f);
            EXPECT_LT(std::min(diff, 360.0f - diff), 0.01f)
                << c.in.x << " " << c.in.y << " " << c.in.z << " axis " << i;
        }
    }
}

// One object with a MouseLook whose look axes are set each frame.
struct Look : testing::Test {
    Engine engine{QuietConfig()};
    GameObject* object = nullptr;
    MouseLook* look = nullptr;
    glm::vec2 mouse{0.0f};  // (Mouse X, Mouse Y) for the coming frames

    void Make(MouseLook::Axis axis, glm::quat start = glm::quat(1, 0, 0, 0)) {
        engine.scene().Build([&] {
            object = &engine.scene().CreateObject("look");
            object->transform().localRotation = start;
            look = &object->AddComponent<MouseLook>();
            look->axis = axis;
        });
        engine.input.cursorLocked = true;  // the game holds the pointer, as in play
        engine.inputSource = [this](Input& in, int64_t) {
            in.AddAxis("Mouse X", mouse.x);
            in.AddAxis("Mouse Y", mouse.y);
        };
    }
    // Frames long enough (25 x 0.04 = 1) that the rotation reaches its target.
    void Settle() { engine.Frame(0.04); }
    glm::vec3 Forward() const { return object->transform().forward(); }
};

TEST_F(Look, PitchIsClampedAndUpIsUp) {
    Make(MouseLook::Axis::X_AND_Y);
    mouse = {0, 1};  // up 5 degrees
    Settle();
    EXPECT_NEAR(look->angles.x, -5.0f, 1e-4f);
    EXPECT_GT(Forward().y, 0.0f) << "pushing the look up tilts the view up";
    mouse = {0, 100};
    Settle();
    EXPECT_EQ(look->angles.x, -90.0f);
    EXPECT_NEAR(Forward().y, 1.0f, 1e-4f);
    mouse = {0, -100};
    Settle();
    EXPECT_EQ(look->angles.x, 90.0f);
    EXPECT_NEAR(Forward().y, -1.0f, 1e-4f);
}

TEST_F(Look, YawOnlyIgnoresVerticalInputAndGrowsWithoutBound) {
    Make(MouseLook::Axis::Y);
    mouse = {0, 10};
    Settle();
    EXPECT_NEAR(Forward().z, 1.0f, 1e-5f);
    mouse = {18, 10};  // 90 degrees to the right per frame
    Settle();
    EXPECT_NEAR(Forward().x, 1.0f, 1e-4f);
    for (int i = 0; i < 4; ++i) Settle();
    EXPECT_NEAR(look->angles.y, 450.0f, 1e-3f);
    EXPECT_NEAR(look->angles.x, 0.0f, 1e-3f);
    EXPECT_NEAR(Forward().x, 1.0f, 1e-4f);
}

TEST_F(Look, PitchOnlyIgnoresHorizontalInput) {
    Make(MouseLook::Axis::X);
    mouse = {18, -6};  // 30 degrees down
    Settle();
    EXPECT_NEAR(Forward().x, 0.0f, 1e-5f);
    EXPECT_NEAR(Forward().y, -0.5f, 1e-4f);
}

TEST_F(Look, StartTiltIsReadAsASignedPitch) {
    // Slightly raised (-10, read back as 350) and turned: neither is lost,
    // and the raised view is not clamped to looking straight down.
    Make(MouseLook::Axis::X_AND_Y, EulerDegrees(-10, 30, 0));
    Settle();
    EXPECT_NEAR(look->angles.x, -10.0f, 1e-3f);
    EXPECT_NEAR(look->angles.y, 30.0f, 1e-3f);
    EXPECT_GT(Forward().y, 0.0f);
}

TEST_F(Look, RotationClosesOnTheTargetAtTwentyFivePerSecond) {
    Make(MouseLook::Axis::Y);
    mouse = {18, 0};
    engine.Frame(0.02);  // half the way to 90
    EXPECT_NEAR(EulerAnglesDegrees(object->transform().localRotation).y, 45.0f, 0.01f);
    mouse = {0, 0};
    engine.Frame(0.02);
    EXPECT_NEAR(EulerAnglesDegrees(object->transform().localRotation).y, 67.5f, 0.01f);
}

TEST_F(Look, NothingBuildsUpWhilePausedOrWithAFreePointer) {
    struct Case {
        const char* what;
        double timeScale;
        bool locked;
    };
    for (const Case c : {Case{"paused", 0.0001, true}, Case{"pointer free", 1, false}}) {
        Make(MouseLook::Axis::X_AND_Y);
        const glm::vec3 before = Forward();
        engine.time.timeScale = c.timeScale;
        engine.input.cursorLocked = c.locked;
        mouse = {10, 0};  // 50 degrees if it counted
        Settle();
        mouse = {0, 0};
        engine.time.timeScale = 1;
        engine.input.cursorLocked = true;
        for (int i = 0; i < 5; ++i) Settle();
        EXPECT_NEAR(glm::dot(Forward(), before), 1.0f, 1e-4f) << c.what << ": no swing on resume";
        mouse = {10, 0};
        Settle();
        EXPECT_LT(glm::dot(Forward(), before), 0.8f) << c.what << ": looks again once playing";
        mouse = {0, 0};
    }
}

// Once the turn is over a still view is the same picture frame after frame:
// a rotation swinging in its last bits flickers alpha-tested texel edges.
TEST_F(Look, AStillViewKeepsItsRotationBitForBit) {
    constexpr int SETTLE_FRAMES = 240, CHECKED_FRAMES = 8;
    struct Case {
        MouseLook::Axis axis;
        glm::vec2 turn;  // (Mouse X, Mouse Y) on the first frame
        double dt;
    };
    for (const Case c :
         {Case{MouseLook::Axis::Y, {18, 0}, 0.016666}, Case{MouseLook::Axis::Y, {7, 0}, 1.0 / 144},
          Case{MouseLook::Axis::X, {0, -6}, 0.016666},
          Case{MouseLook::Axis::X_AND_Y, {13, 3}, 1.0 / 60}, Case{MouseLook::Axis::Y, {9, 0}, 0.02},
          Case{MouseLook::Axis::X_AND_Y, {-36, -2}, 1.0 / 144}}) {
        Make(c.axis);
        mouse = c.turn;
        engine.Frame(c.dt);
        mouse = {0, 0};
        for (int i = 0; i < SETTLE_FRAMES; ++i) engine.Frame(c.dt);
        const glm::quat settled = object->transform().localRotation;
        for (int i = 0; i < CHECKED_FRAMES; ++i) {
            engine.Frame(c.dt);
            const glm::quat now = object->transform().localRotation;
            EXPECT_TRUE(now.x == settled.x && now.y == settled.y && now.z == settled.z &&
                        now.w == settled.w)
                << "turn " << c.turn.x << "," << c.turn.y << " dt " << c.dt << ": frame " << i;
        }
    }
}

}  // namespace
