#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/Component.h"

class CharacterCollider;
class CharacterMotor;

// Walking: steers the horizontal velocity towards the wished one and pulls down.
class CharacterMotorMoving {
public:
    static constexpr float MOVE_SPEED = 6.0f;
    static constexpr float MAX_GROUND_ACCELERATION = 20.0f;
    static constexpr float MAX_AIR_ACCELERATION = 5.0f;
    static constexpr float GRAVITY = 20.0f;
    static constexpr float MAX_FALL_SPEED = 5.0f;

    void ApplyMoving(const CharacterMotor& motor, glm::vec3& velocity, float dt) const;
    void ApplyGravity(const CharacterMotor& motor, glm::vec3& velocity, float dt) const;
    static float GetMaxAcceleration(bool grounded) {
        return grounded ? MAX_GROUND_ACCELERATION : MAX_AIR_ACCELERATION;
    }
};

// Jumps: a tap rises `BASE_HEIGHT`; holding the button keeps the take-off
// speed long enough to rise `EXTRA_HEIGHT` more.
class CharacterMotorJumping {
public:
    static constexpr float BASE_HEIGHT = 1.0f;
    static constexpr float EXTRA_HEIGHT = 1.4f;

    bool jumping = false;
    double jumpStartTime = 0;  // physics clock, seconds
    int takeOffs = 0;          // jumps started so far

    // `now` is the physics clock of the step.
    void ApplyJumping(const CharacterMotor& motor, glm::vec3& velocity, double now, float dt);
    static float CalculateJumpVerticalSpeed(float targetJumpHeight);
};

// Walks, falls and jumps a character through its collider once per physics
// step. Keeps no velocity: each step starts from what the collider achieved,
// so walls, floors and ceilings cancel speed by themselves.
class CharacterMotor : public Component {
public:
    CharacterCollider* character = nullptr;  // on the same object
    std::unique_ptr<CharacterMotorMoving> motorMoving = std::make_unique<CharacterMotorMoving>();
    std::unique_ptr<CharacterMotorJumping> motorJumping = std::make_unique<CharacterMotorJumping>();
    glm::vec3 inputMoveDirection{0.0f};  // world space, length 0..1
    bool inputJump = false;
    bool holdingInputJump = false;

    void Awake() override;
    void FixedUpdate() override;
    bool IsGrounded() const;
};
