#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class CharacterCollider;
class CharacterMotor;
class CharacterMotorSwimming;
class Map;

// Reads the movement axes and the jump button each frame, picks the walking
// or the swimming motor by whether the player is in water, and feeds it. A
// swimmer pressing against a bank with Jump held swims up it, one block at most.
class CharacterInputController : public Component {
public:
    static constexpr float NO_JUMP = -100.0f;
    static constexpr float JUMP_BUFFER = 0.2f;  // seconds a press keeps asking to jump

    CharacterCollider* character = nullptr;  // these three on the same object
    CharacterMotor* motor = nullptr;
    CharacterMotorSwimming* waterMotor = nullptr;
    Ref<Map> map;
    static constexpr float SHORE_CLIMB = 1.5f;      // how far above its last swimming height
    static constexpr float SHORE_PROBE = 0.25f;     // ahead of the capsule, for the bank
    static constexpr float SHORE_PROBE_UP = 0.05f;  // above the feet
    static constexpr float MIN_CLIMB_INPUT = 0.1f;  // a push towards the bank, not a drift

    float jumpPressedTime = NO_JUMP;  // game time of the pending press
    double jumpPressedStep = 0;       // the physics clock when it was pressed

    void Awake() override;
    void Update() override;
    // Between physics steps: the hold that lengthens a jump is the button's
    // state now, not at the last frame's end, so a tap released before a
    // long frame's steps rises no higher than on a short one.
    void FixedUpdate() override;
    // A fifth of the way up the capsule lies in a fluid cell.
    bool IsInWater() const;
    // A solid block just ahead along `move` at the feet, or with its top just under them.
    bool ShoreAhead(glm::vec3 move) const;
    // The top face of that bank: the highest of the solid blocks stacked
    // there (at most a few looked at); none without a bank.
    std::optional<float> BankTop(glm::vec3 move) const;
    static constexpr int BANK_SCAN = 4;  // blocks looked at above the feet
    // Jump held, and the game running.
    bool JumpHeld() const;

    std::optional<float> swimFeetY;  // feet height when last in water; none once on the ground
};
