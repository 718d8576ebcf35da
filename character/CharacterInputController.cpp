#include "character/CharacterInputController.h"

#include <cmath>

#include "character/CharacterCollider.h"
#include "character/CharacterMotor.h"
#include "character/CharacterMotorSwimming.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "world/Map.h"

void CharacterInputController::Awake() {
    character = gameObject().GetComponent<CharacterCollider>();
    motor = gameObject().GetComponent<CharacterMotor>();
    waterMotor = gameObject().GetComponent<CharacterMotorSwimming>();
    if (Map* m = scene().FindObjectOfType<Map>()) map = m->ref<Map>();
}

bool CharacterInputController::ShoreAhead(glm::vec3 move) const {
    return BankTop(move).has_value();
}

std::optional<float> CharacterInputController::BankTop(glm::vec3 move) const {
    const Map* m = map.get();
    const glm::vec2 flat(move.x, move.z);
    if (!m || !character || !(glm::length(flat) > MIN_CLIMB_INPUT)) return std::nullopt;
    const glm::vec2 d = glm::normalize(flat) * (character->radius + SHORE_PROBE);
    const glm::vec3 p = transform().position();
    const glm::ivec3 o = scene().origin();
    const int x = o.x + int(std::nearbyint(p.x + d.x)), z = o.z + int(std::nearbyint(p.z + d.y));
    // The bank at the feet, or its top edge just under them.
    for (const float dy : {SHORE_PROBE_UP, SHORE_PROBE_UP - 0.5f}) {
        int y = o.y + int(std::nearbyint(p.y + dy));
        if (!m->GetBlock(x, y, z).IsSolid()) continue;
        for (int up = 0; up < BANK_SCAN && m->GetBlock(x, y + 1, z).IsSolid(); ++up) ++y;
        return float(y - o.y) + 0.5f;
    }
    return std::nullopt;
}

bool CharacterInputController::IsInWater() const {
    const Map* m = map.get();
    if (!m || !character) return false;
    const glm::vec3 probe =
        transform().position() + 0.2f * glm::vec3(0.0f, character->height, 0.0f);
    // Half-way values go to the even cell (the default rounding mode).
    const glm::ivec3 o = scene().origin();
    const Vector3i cell(o.x + int(std::nearbyint(probe.x)), o.y + int(std::nearbyint(probe.y)),
                        o.z + int(std::nearbyint(probe.z)));
    return m->GetBlock(cell).IsFluid();
}

bool CharacterInputController::JumpHeld() const {
    return !engine().time.IsPaused() && engine().input.GetButton("Jump");
}

void CharacterInputController::Update() {
    const Input& input = engine().input;
    // The pause panel alone takes input while paused: no walk, no jump
    // waiting for the resume.
    const bool paused = engine().time.IsPaused();
    glm::vec3 dir(0.0f);
    if (!paused) dir = {input.GetAxis("Horizontal"), 0.0f, input.GetAxis("Vertical")};
    if (glm::length(dir) > 1.0f) dir = glm::normalize(dir);
    const glm::vec3 world = transform().rotation() * dir;
    const bool jumpHeld = JumpHeld();

    const bool inWater = IsInWater();
    const glm::vec3 feet = transform().position();
    if (inWater)
        swimFeetY = feet.y;
    else if (motor && motor->IsGrounded())
        swimFeetY.reset();
    // A swimmer pushing against a shore with Jump held keeps rising out of
    // the water until it clears one block; it swims up the bank. A higher
    // bank it cannot clear is not climbed at all: it would hover against it.
    const std::optional<float> bank =
        !inWater && swimFeetY && jumpHeld ? BankTop(world) : std::nullopt;
    const bool climbing =
        bank && feet.y < *swimFeetY + SHORE_CLIMB && *bank <= *swimFeetY + SHORE_CLIMB;

    if (inWater || climbing) {
        if (waterMotor) waterMotor->SetEnabled(true);
        if (motor) motor->SetEnabled(false);
        if (waterMotor) {
            waterMotor->inputEmersion = jumpHeld;
            waterMotor->inputMoveDirection = world;
        }
        return;
    }
    if (waterMotor) waterMotor->SetEnabled(false);
    if (!motor) return;
    motor->SetEnabled(true);
    motor->inputMoveDirection = world;
    const Time& time = engine().time;
    const float now = float(time.time);
    if (!paused && input.GetButtonDown("Jump")) {
        jumpPressedTime = now;
        jumpPressedStep = time.fixedTime;
    }
    // A release clears the request only once a physics step has seen it, so a
    // tap shorter than a frame, or followed by a frame without a step, still
    // reaches the motor.
    if (!jumpHeld && time.fixedTime > jumpPressedStep) jumpPressedTime = NO_JUMP;
    motor->inputJump = now - jumpPressedTime <= JUMP_BUFFER;
    motor->holdingInputJump = jumpHeld;
}

void CharacterInputController::FixedUpdate() {
    if (motor && motor->enabled()) motor->holdingInputJump = JumpHeld();
}
