/*
 * Throws a ball when the button is pressed, with a cool-down between throws, and adds to the count
 * when a pickup is touched by the hand. Each change to the count is written to the saved keys at
 * once, so the two stay equal. ImpulseGo pushes its object once and removes it when its time is
 * up.
 */
#include "creatures/KaptoBallGo.h"

#include "creatures/CreatureMath.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

using namespace creature;

void KaptoBallGo::Start() {
    Show(text_kaptoball_out.get(), false);
    SavedKeys& keys = engine().keys;
    // The starting balls are given once. A returning player who has used them all gets the saved 0
    // back, not a new set.
    if (keys.GetInt(SavedKey::First_Time) != 0) {
        balls_count = keys.GetInt(SavedKey::Balls);
    } else {
        keys.SetInt(SavedKey::First_Time, 1);
        balls_count = FIRST_BALLS;
        keys.SetInt(SavedKey::Balls, FIRST_BALLS);
    }
    time_off = 0;
    Show(kaptoball_off_on.get(), true);
    if (GameObject* c = scene().FindWithTag(Tag::MainCamera)) camerarot = c->ref();
}

void KaptoBallGo::Update() {
    Engine& e = engine();
    const float dt = float(e.time.deltaTime);
    if (time_enb >= 0 && Shown(text_kaptoball_out.get()))
        time_enb -= dt;
    else
        Show(text_kaptoball_out.get(), false);
    time_off -= dt;

    const bool pressed = e.input.GetButtonDown("Kaptoball");
    // Tested before the throw below lowers the count. Throwing the last ball therefore shows no
    // message; the next press after the cool-down does.
    if (pressed && time_off <= 0 && balls_count == 0) {
        time_enb = MESSAGE_SECONDS;
        Show(text_kaptoball_out.get(), true);
    }
    if (pressed && time_off <= 0 && balls_count >= 1) {
        --balls_count;
        e.keys.SetInt(SavedKey::Balls, balls_count);
        Show(kaptoball_off_on.get(), false);
        time_off = COOL_DOWN;
        const GameObject* from = point_go ? point_go.get() : &gameObject();
        // The ball leaves from point_go but is turned as the camera is, so it flies where the
        // player looks.
        glm::quat rot = camerarot ? camerarot->transform().rotation() : transform().rotation();
        scene().Instantiate(kaptoball, from->transform().position(), rot);
    }
    // After the last throw this stays hidden until a pickup raises the count again.
    if (time_off <= 0 && balls_count >= 1) Show(kaptoball_off_on.get(), true);
}

void ImpulseGo::Start() {
    time_live = LIFETIME;
    rg = gameObject().GetComponent<Rigidbody>();
    // The push is along the object's own z axis, so the rotation given at creation decides the
    // direction.
    if (rg) rg->AddImpulse(transform().rotation() * glm::vec3(0, 0, PUSH));
}

void ImpulseGo::Update() {
    time_live -= float(engine().time.deltaTime);
    if (time_live <= 0) scene().Destroy(gameObject());
}

void Balls::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(Tag::Hand)) return;
    KaptoBallGoShared::balls_count += PER_PICKUP;
    engine().keys.SetInt(SavedKey::Balls, KaptoBallGoShared::balls_count);
    scene().Destroy(gameObject());
}
