#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"

class CharacterCollider;

// Moves the player in water: quick horizontal steering, slow sinking, and
// rising while the jump button is held.
class CharacterMotorSwimming : public Component {
public:
    static constexpr float MOVE_SPEED = 5.0f;
    static constexpr float MAX_ACCELERATION = 10.0f;  // per step, not per second
    static constexpr float GRAVITY = 15.0f;
    static constexpr float MAX_FALL_SPEED = 4.0f;

    CharacterCollider* character = nullptr;  // on the same object
    glm::vec3 inputMoveDirection{0.0f};
    bool inputEmersion = false;  // rise

    void Awake() override;
    void FixedUpdate() override;

    void ApplyMoving(glm::vec3& velocity) const;
    void ApplyGravity(glm::vec3& velocity, float dt) const;
    void ApplyEmersion(glm::vec3& velocity, float dt) const;
};
