/*
 * Rebuilds the velocity each physics step from the distance the collider really moved, so a wall
 * or a floor that stopped the swimmer also removes that speed. Steering, sinking and rising then
 * adjust it in turn, and Move receives the result as a displacement.
 */
#include "character/CharacterMotorSwimming.h"

#include <algorithm>

#include "character/CharacterCollider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {
constexpr float EMERSION_ACCELERATION = 30.0f;  // net of gravity: 15 up
constexpr float MAX_RISE_SPEED = 4.0f;
}  // namespace

void CharacterMotorSwimming::Awake() { character = gameObject().GetComponent<CharacterCollider>(); }

void CharacterMotorSwimming::ApplyMoving(glm::vec3& velocity) const {
    const glm::vec3 desired = inputMoveDirection * MOVE_SPEED;
    glm::vec3 change = desired - glm::vec3(velocity.x, 0.0f, velocity.z);
    const float length = glm::length(change);
    // No dt here: with a unit input, turning from 5 one way to 5 the other is a change of exactly
    // 10, so a full reversal fits in one step.
    if (length > MAX_ACCELERATION) change *= MAX_ACCELERATION / length;
    velocity += change;
}

void CharacterMotorSwimming::ApplyGravity(glm::vec3& velocity, float dt) const {
    velocity.y -= GRAVITY * dt;
    velocity.y = std::max(velocity.y, -MAX_FALL_SPEED);
}

void CharacterMotorSwimming::ApplyEmersion(glm::vec3& velocity, float dt) const {
    if (!inputEmersion) return;
    velocity.y += EMERSION_ACCELERATION * dt;
    // Also trims a faster rise brought into the water: 6.3 becomes 4 while the button is held.
    velocity.y = std::min(velocity.y, MAX_RISE_SPEED);
}

void CharacterMotorSwimming::FixedUpdate() {
    if (!character) return;
    const float dt = float(engine().time.deltaTime);
    if (!(dt > 0)) return;
    glm::vec3 velocity = character->deltaPosition / dt;
    ApplyMoving(velocity);
    ApplyGravity(velocity, dt);
    ApplyEmersion(velocity, dt);
    character->Move(velocity * dt);
}
