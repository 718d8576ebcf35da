/*
 * Drives the walking and the swimming motor through fixed steps of 0.02 s and checks the speeds
 * and heights that come out. The fixtures put one motor on the player; a test writes the motor's
 * input fields, steps the world and reads the speed back from the collider's last displacement.
 * The order matters: input set before a step shows in the speed after it, and a direction stays in
 * force until a test changes it. The last test puts both motors on one character and hands the
 * movement from one to the other.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "CharacterWorld.h"

namespace {

constexpr float DT = CharacterWorld::DT;
// Speeds are a displacement divided by DT, which magnifies rounding in the positions fifty times,
// hence a wider margin than the 1e-4 used for positions.
constexpr float SPEED_EPS = 2e-3f;

// A walking character on a stone floor whose top lies at y 9.5.
struct Walker : testing::Test {
    CharacterWorld w{[](GameObject& o) { o.AddComponent<CharacterMotor>(); }};
    CharacterMotor& motor = *w.player->GetComponent<CharacterMotor>();

    // Blocks are centred on whole coordinates, so the layer at y 9 has its top at 9.5, where the
    // feet are set. Without the step the motor would enter the tests before its first move had
    // found the floor.
    Walker() {
        w.Floor(9, -10, 10, -10, 10);
        w.SetFeet({0, 9.5f, 0});
        w.Step();  // the first move finds the ground
    }
    // Taken from the distance really moved in the last step, so a character held by a wall reads
    // as 0 whatever its input asks for.
    glm::vec3 Velocity() const { return w.collider->deltaPosition / DT; }
    // Highest feet height above the floor over `steps` steps.
    float Apex(int steps) {
        float top = 0;
        for (int i = 0; i < steps; ++i) {
            w.Step();
            top = std::max(top, w.Feet().y - 9.5f);
        }
        return top;
    }
};

TEST_F(Walker, StandingStillKeepsItsGround) {
    for (int i = 0; i < 100; ++i) {
        w.Step();
        ASSERT_TRUE(motor.IsGrounded()) << "step " << i;
        ASSERT_NEAR(w.Feet().y, 9.5f, 1e-4f);
    }
}

TEST_F(Walker, GroundAccelerationReachesWalkingSpeedInAThirdOfASecond) {
    motor.inputMoveDirection = {1, 0, 0};
    w.Step();
    // Ground acceleration is 20, so a step adds 20 * 0.02 = 0.4. Fourteen steps give 5.6 and the
    // fifteenth reaches 6.0, with no overshoot to hide.
    EXPECT_NEAR(Velocity().x, 20.0f * DT, SPEED_EPS);
    w.Step(13);
    EXPECT_NEAR(Velocity().x, 14 * 20.0f * DT, SPEED_EPS);
    w.Step();  // 0.3 s
    EXPECT_NEAR(Velocity().x, 6.0f, SPEED_EPS);
    w.Step(10);
    EXPECT_NEAR(Velocity().x, 6.0f, SPEED_EPS) << "capped at the walking speed";
    EXPECT_NEAR(Velocity().z, 0.0f, SPEED_EPS);
    EXPECT_TRUE(motor.IsGrounded());
}

TEST_F(Walker, AirAccelerationIsAQuarterAndFallingSettlesAtFive) {
    w.SetFeet({0, 60, 0});
    // Has to come before the input: the constructor left the motor grounded, and the quarter rate
    // is for a character already in the air.
    w.Step();  // leaves the ground
    motor.inputMoveDirection = {0, 0, -1};
    w.Step();
    EXPECT_NEAR(Velocity().z, -5.0f * DT, SPEED_EPS);
    // Two seconds at 5 or less cost about 10 blocks of the 50 below the feet, so the floor can't
    // interfere.
    w.Step(100);
    EXPECT_NEAR(Velocity().y, -5.0f, SPEED_EPS);
    EXPECT_FALSE(motor.IsGrounded());
}

TEST_F(Walker, WalkingIntoAWallRestartsFromZero) {
    for (int y = 10; y <= 12; ++y)
        for (int z = -2; z <= 2; ++z) w.Put(w.stone, 2, y, z);  // face at x 1.5
    motor.inputMoveDirection = {1, 0, 0};
    w.Step(40);
    // The character is 0.35 wide to either side of its centre, so it stops at x 1.15.
    EXPECT_NEAR(w.Feet().x, 1.5f - 0.35f, 1e-4f);
    EXPECT_NEAR(Velocity().x, 0.0f, SPEED_EPS);
    // Turning away: speed builds up from nothing, not from a stored 6.
    motor.inputMoveDirection = {-1, 0, 0};
    w.Step();
    // One step from rest gives -0.4. Had the blocked 6 been kept, the speed would still be 5.6
    // towards the wall.
    EXPECT_NEAR(Velocity().x, -20.0f * DT, SPEED_EPS);
}

TEST_F(Walker, TappedJumpRisesOneBlockHeldJumpTwoAndAHalf) {
    motor.inputJump = true;
    w.Step();
    EXPECT_NEAR(Velocity().y, CharacterMotorJumping::CalculateJumpVerticalSpeed(1.0f), SPEED_EPS);
    // The square root of 40: a rise of 1 block against a pull of 20 needs v * v = 2 * 20 * 1.
    EXPECT_NEAR(CharacterMotorJumping::CalculateJumpVerticalSpeed(1.0f), 6.3246f, 1e-4f);
    motor.inputJump = false;
    // Up and down take about 0.64 s, some 32 steps, so 60 steps cover the landing too.
    const float tapped = Apex(60);  // back on the ground by the end
    EXPECT_GT(tapped, 0.95f);
    EXPECT_LT(tapped, 1.15f);
    EXPECT_TRUE(motor.IsGrounded());
    EXPECT_FALSE(motor.motorJumping->jumping);

    motor.inputJump = true;
    motor.holdingInputJump = true;
    w.Step();
    motor.inputJump = false;  // a held button keeps only the extra lift going
    const float held = Apex(100);
    EXPECT_GT(held, 2.3f);
    EXPECT_LT(held, 2.6f);
}

TEST_F(Walker, NoJumpFromTheAir) {
    w.SetFeet({0, 60, 0});
    w.Step();
    motor.inputJump = true;
    motor.holdingInputJump = true;
    w.Step();
    // Both jump inputs are set, yet the character must go on falling from its first airborne step.
    EXPECT_LT(Velocity().y, 0.0f);
    EXPECT_FALSE(motor.motorJumping->jumping);
}

TEST_F(Walker, CeilingEndsTheJump) {
    for (int x = -1; x <= 1; ++x)
        for (int z = -1; z <= 1; ++z) w.Put(w.stone, x, 12, z);  // bottom face at 11.5
    motor.inputJump = true;
    motor.holdingInputJump = true;
    w.Step();
    motor.inputJump = false;
    const float apex = Apex(60);
    // The character is 1.7 tall, so its feet can rise 11.5 - 1.7 - 9.5 = 0.3 before the head
    // touches; a free held jump would pass 2.3.
    EXPECT_NEAR(apex, 11.5f - 1.7f - 9.5f, 1e-3f) << "head against the ceiling";
    EXPECT_TRUE(motor.IsGrounded());
}

// The swimming motor alone on a character in open water (no floor needed).
struct Swimmer : testing::Test {
    CharacterWorld w{[](GameObject& o) { o.AddComponent<CharacterMotorSwimming>(); }};
    CharacterMotorSwimming& motor = *w.player->GetComponent<CharacterMotorSwimming>();
    // No step is taken here, so a test's first step is also the motor's first, starting from rest.
    Swimmer() { w.SetFeet({0, 40, 0}); }
    glm::vec3 Velocity() const { return w.collider->deltaPosition / DT; }
};

TEST_F(Swimmer, SinksAtFourAndRisesBackInAboutHalfASecond) {
    w.Step();
    EXPECT_NEAR(Velocity().y, -15.0f * DT, SPEED_EPS);
    w.Step(30);
    // At -0.3 a step the cap of 4 is reached on the fourteenth step, well within these 31.
    EXPECT_NEAR(Velocity().y, -4.0f, SPEED_EPS);
    motor.inputEmersion = true;
    w.Step();  // the sinking cap comes before the lift: -4 + 0.6
    EXPECT_NEAR(Velocity().y, -3.4f, SPEED_EPS);
    w.Step(24);  // then +0.3 a step
    // That makes 3.8, just under the cap. The next step would give 4.1 and is cut to 4.
    EXPECT_NEAR(Velocity().y, -3.4f + 24 * 0.3f, SPEED_EPS);
    w.Step();
    EXPECT_NEAR(Velocity().y, 4.0f, SPEED_EPS);
    w.Step(5);
    EXPECT_NEAR(Velocity().y, 4.0f, SPEED_EPS) << "rise capped";
}

TEST_F(Swimmer, HorizontalSpeedFollowsTheInputAtOnce) {
    motor.inputMoveDirection = {0, 0, 1};
    w.Step();
    EXPECT_NEAR(Velocity().z, 5.0f, SPEED_EPS);
    motor.inputMoveDirection = {-1, 0, 0};
    w.Step();
    // A change of (-5, 0, -5), 7.07 long, is taken whole.
    EXPECT_NEAR(Velocity().x, -5.0f, SPEED_EPS);
    EXPECT_NEAR(Velocity().z, 0.0f, SPEED_EPS);
    motor.inputMoveDirection = {1, 0, 0};
    w.Step();
    EXPECT_NEAR(Velocity().x, 5.0f, SPEED_EPS) << "a change of 10 is still within one step";
}

TEST(MotorSwitch, TheNewMotorStartsFromTheLastDisplacement) {
    CharacterWorld w([](GameObject& o) {
        o.AddComponent<CharacterMotor>();
        o.AddComponent<CharacterMotorSwimming>().SetEnabled(false);
    });
    w.SetFeet({0, 40, 0});
    w.Step(60);  // falling at -5
    // The two motors share the collider, so the old one goes off before the new one comes on; its
    // displacement is what passes the speed across. A motor starting from rest would show -0.3
    // after its step instead of -4.
    w.player->GetComponent<CharacterMotor>()->SetEnabled(false);
    w.player->GetComponent<CharacterMotorSwimming>()->SetEnabled(true);
    w.Step();
    EXPECT_NEAR(w.collider->deltaPosition.y / DT, -4.0f, SPEED_EPS)
        << "-5 carried over, then capped at the swimming fall speed";
}

}  // namespace
