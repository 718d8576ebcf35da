#include "character/CharacterMotorSwimming.h"

#include <algorithm>

#include "character/CharacterCollider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace {
constexpr float kEmersionAcceleration = 30.0f;  // net of gravity: 15 up
constexpr float kMaxRiseSpeed = 4.0f;
}  // namespace

void CharacterMotorSwimming::Awake() { character = gameObject().GetComponent<CharacterCollider>(); }

void CharacterMotorSwimming::ApplyMoving(glm::vec3& velocity) const {
    const glm::vec3 desired = inputMoveDirection * moveSpeed;
    glm::vec3 change = desired - glm::vec3(velocity.x, 0.0f, velocity.z);
    const float length = glm::length(change);
    if (length > maxAcceleration) change *= maxAcceleration / length;
    velocity += change;
}

void CharacterMotorSwimming::ApplyGravity(glm::vec3& velocity, float dt) const {
    velocity.y -= gravity * dt;
    velocity.y = std::max(velocity.y, -maxFallSpeed);
}

void CharacterMotorSwimming::ApplyEmersion(glm::vec3& velocity, float dt) const {
    if (!inputEmersion) return;
    velocity.y += kEmersionAcceleration * dt;
    velocity.y = std::min(velocity.y, kMaxRiseSpeed);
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
