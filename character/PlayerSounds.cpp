/*
 * Derives sounds from what changed between two frames: the position gives the distance walked, and
 * the jump and water flags of the last frame show when a jump or a swim begins. The first Update
 * only records, so nothing sounds at the start.
 */
#include "character/PlayerSounds.h"

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/CharacterMotor.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {
// A teleport (the spawn, a respawn) is no walk.
constexpr float MAX_STEP_PER_FRAME = 2.0f;
}  // namespace

void PlayerSounds::Start() {
    collider_ = gameObject().GetComponent<CharacterCollider>();
    motor_ = gameObject().GetComponent<CharacterMotor>();
    controller_ = gameObject().GetComponent<CharacterInputController>();
}

void PlayerSounds::Update() {
    const glm::vec3 now = transform().position();
    Audio& audio = engine().audio;
    const bool inWater = controller_ && controller_->IsInWater();
    const bool jumping = motor_ && motor_->motorJumping->jumping;
    if (started_) {
        glm::vec3 step = now - last_;
        step.y = 0;
        const float moved = glm::length(step);
        const bool walking =
            collider_ && collider_->IsGrounded() && !inWater && moved < MAX_STEP_PER_FRAME;
        // One frame in the air, in water or over the step limit discards the partial stride.
        walked_ = walking ? walked_ + moved : 0;
        if (walked_ >= STRIDE) {
            // Keeps the remainder for an even rhythm: 1.7 walked leaves 0.1 towards the next step.
            walked_ -= STRIDE;
            audio.Play(Sound::Footstep, 0.6f);
        }
        if (jumping && !wasJumping_) audio.Play(Sound::Jump);
        if (inWater && !wasInWater_) audio.Play(Sound::Splash);
    }
    started_ = true;
    last_ = now;
    wasJumping_ = jumping;
    wasInWater_ = inWater;
}
