#include "character/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "character/CharacterCollider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

void CharacterMotorMoving::ApplyMoving(const CharacterMotor& motor, glm::vec3& velocity,
                                       float dt) const {
    const glm::vec3 desired = motor.inputMoveDirection * MOVE_SPEED;
    glm::vec3 change = desired - glm::vec3(velocity.x, 0.0f, velocity.z);
    const float limit = GetMaxAcceleration(motor.IsGrounded()) * dt;
    const float length = glm::length(change);
    if (length > limit) change *= limit / length;
    velocity += change;
}

void CharacterMotorMoving::ApplyGravity(const CharacterMotor& motor, glm::vec3& velocity,
                                        float dt) const {
    velocity.y -= GRAVITY * dt;
    velocity.y = std::max(velocity.y, -MAX_FALL_SPEED);
    // A grounded character still asks to move down a little, which keeps its ground.
    if (motor.IsGrounded()) velocity.y = std::min(velocity.y, 0.0f);
}

float CharacterMotorJumping::CalculateJumpVerticalSpeed(float targetJumpHeight) {
    return std::sqrt(2.0f * targetJumpHeight * CharacterMotorMoving::GRAVITY);
}

void CharacterMotorJumping::ApplyJumping(const CharacterMotor& motor, glm::vec3& velocity,
                                         double now, float dt) {
    const bool grounded = motor.IsGrounded();
    if (grounded && !jumping && motor.inputJump) {
        jumping = true;
        jumpStartTime = now;
        ++takeOffs;
        velocity.y = 0;
        velocity.y += CalculateJumpVerticalSpeed(BASE_HEIGHT);
        return;
    }
    if (jumping) {
        // Holding on cancels gravity for as long as the extra height takes at take-off speed.
        const float holdTime = EXTRA_HEIGHT / CalculateJumpVerticalSpeed(BASE_HEIGHT);
        if (motor.holdingInputJump && now < jumpStartTime + double(holdTime))
            velocity.y += CharacterMotorMoving::GRAVITY * dt;
    }
    if (grounded || velocity.y <= 0) jumping = false;
}

void CharacterMotor::Awake() { character = gameObject().GetComponent<CharacterCollider>(); }

bool CharacterMotor::IsGrounded() const { return character && character->groundNormal.y > 0; }

void CharacterMotor::FixedUpdate() {
    if (!character) return;
    const float dt = float(engine().time.deltaTime);
    if (!(dt > 0)) return;
    glm::vec3 velocity = character->deltaPosition / dt;
    motorMoving->ApplyMoving(*this, velocity, dt);
    motorMoving->ApplyGravity(*this, velocity, dt);
    // The physics clock: a step's own time, so a long frame's steps do not
    // all read the frame's end and hold the jump for too many of them.
    motorJumping->ApplyJumping(*this, velocity, engine().time.fixedTime, dt);
    character->Move(velocity * dt);
}
