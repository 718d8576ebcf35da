#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"

class CharacterCollider;
class CharacterInputController;
class CharacterMotor;

// The player's own sounds, read from its motion each frame: a footstep
// every stride walked on the ground, the jump as it leaves the ground, and
// a splash on falling into water.
class PlayerSounds : public Component {
public:
    static constexpr float STRIDE = 1.6f;  // blocks walked per footstep

    void Start() override;
    void Update() override;
    void OnOriginMoved(const glm::vec3& by) override { last_ -= by; }

private:
    CharacterCollider* collider_ = nullptr;
    CharacterMotor* motor_ = nullptr;
    CharacterInputController* controller_ = nullptr;
    glm::vec3 last_{0.0f};
    float walked_ = 0;
    bool wasJumping_ = false;
    bool wasInWater_ = false;
    bool started_ = false;
};
