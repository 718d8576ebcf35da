#pragma once
#include <glm/glm.hpp>

#include "creatures/Every.h"
#include "creatures/GameSession.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class CompanionAI;

// A spell projectile, a child of its owner creature: flies from the owner
// to its victim while shown and retires shortly after touching one.
class SpellBolt : public Component {
public:
    // This game's companion, fight, energy and balls.
    GameSession& game() const { return game_(*this); }
    static constexpr float SPEED = 4;
    static constexpr float RETIRE_AFTER = 0.3f;

    glm::vec3 start_pos{0.0f};
    Ref<CompanionAI> companion;  // the owner, when it is a companion
    bool enable = false;
    float time_in_collider = 0;
    bool in_collider = false;
    Ref<GameObject> ownerObject;  // the owner, scene data

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    bool OwnerFliesForCompanion() const;
    bool OwnerFliesForWild() const;
    bool started_ = false;
    GameSession::Link game_;
};

// Keeps a bar turned toward the player.
class BarAtPlayer : public Component {
public:
    static constexpr float TURN_SECONDS = 2.0f / 3;  // game seconds
    Ref<GameObject> player;
    void Start() override;
    void Update() override;

private:
    creature::Every turn_;
};
