#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class CharacterCollider;
class CharacterMotor;
class CharacterMotorSwimming;
class Map;

// Reads the movement axes and the jump button each frame, picks the walking
// or the swimming motor by whether the player is in water, and feeds it.
class CharacterInputController : public Component {
public:
    static constexpr float kNoJump = -100.0f;
    static constexpr float kJumpBuffer = 0.2f;  // seconds a press keeps asking to jump

    CharacterCollider* character = nullptr;  // these three on the same object
    CharacterMotor* motor = nullptr;
    CharacterMotorSwimming* waterMotor = nullptr;
    Ref<Map> map;
    float jumpPressedTime = kNoJump;  // game time of the pending press
    double jumpPressedStep = 0;       // the physics clock when it was pressed

    void Awake() override;
    void Update() override;
    // A fifth of the way up the capsule lies in a fluid cell.
    bool IsInWater() const;
};
