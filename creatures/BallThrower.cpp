#include "creatures/BallThrower.h"

#include <algorithm>

#include "character/MapRayIntersection.h"
#include "creatures/CompanionAI.h"
#include "creatures/CreatureMath.h"
#include "creatures/SavedGameKey.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "world/Map.h"

using namespace creature;

void BallThrower::Start() {
    Show(outOfBallsText.get(), false);
    SavedKeys& keys = engine().keys;
    if (ReadSavedKey(keys, SavedKey::FirstBallStart) != 0) {
        game().balls_count = ReadSavedKey(keys, SavedKey::Balls);
    } else {
        keys.SetInt(SavedKey::FirstBallStart, 1);
        game().balls_count = FIRST_BALLS;
        keys.SetInt(SavedKey::Balls, FIRST_BALLS);
    }
    coolDownLeft = 0;
    Show(ballReadyIndicator.get(), game().balls_count >= 1);  // nothing to throw: not ready
    if (GameObject* c = scene().FindWithTag(Tag::MainCamera)) aimCamera = c->ref();
}

void BallThrower::Update() {
    Engine& e = engine();
    const float dt = float(e.time.deltaTime);
    TickMessage(outOfBallsText.get(), messageTimeLeft, dt);
    coolDownLeft -= dt;

    // The pause panel alone takes input while paused.
    const bool pressed = !e.time.IsPaused() && e.input.GetButtonDown("Kaptoball");
    if (pressed && coolDownLeft <= 0 && game().balls_count == 0) {
        messageTimeLeft = MESSAGE_SECONDS;
        Show(outOfBallsText.get(), true);
    }
    if (pressed && coolDownLeft <= 0 && game().balls_count >= 1) {
        --game().balls_count;
        e.keys.SetInt(SavedKey::Balls, game().balls_count);
        Show(ballReadyIndicator.get(), false);
        coolDownLeft = COOL_DOWN;
        const GameObject* from = throwPoint ? throwPoint.get() : &gameObject();
        glm::quat rot = aimCamera ? aimCamera->transform().rotation() : transform().rotation();
        scene().Instantiate(thrownBall, from->transform().position(), rot);
        e.audio.Play(Sound::BallThrow);
    }
    if (coolDownLeft <= 0 && game().balls_count >= 1) Show(ballReadyIndicator.get(), true);
    if (game().balls_count < 1) Show(ballReadyIndicator.get(), false);
}

void ThrownBall::Start() {
    time_live = LIFETIME;
    body = gameObject().GetComponent<Rigidbody>();
    map = scene().FindObjectOfType<Map>();
    if (body) body->AddImpulse(transform().rotation() * glm::vec3(0, 0, PUSH));
}

void ThrownBall::FixedUpdate() {
    if (!body || !map) return;
    if (landed) {
        const glm::vec3 down(0.0f, -1.0f, 0.0f);
        if (!onGround || MapRayIntersection::SolidDistance(*map, {transform().position(), down},
                                                           RADIUS + GROUND_PROBE))
            return;
        // The block it lay on was dug away.
        landed = onGround = false;
        body->isKinematic = false;
    }
    const float dt = float(engine().time.fixedDeltaTime);
    const glm::vec3 fall = body->useGravity ? engine().physics.gravity * dt : glm::vec3(0.0f);
    // A wall or a ceiling takes the speed across its face and the ball goes
    // on along it (down a bank, onto the ground); only ground it comes down
    // on holds it. Each face met zeroes one axis, so a few are enough.
    bool ground = false;
    for (int face = 0; face < FACES_PER_STEP; ++face) {
        // The move this step's physics will make, as the body integrates it.
        const glm::vec3 v = body->velocity + fall;
        const float length = glm::length(v * dt);
        if (!(length > 0)) return;
        const glm::vec3 from = transform().position(), dir = v * dt / length;
        int axis = 1;
        const std::optional<float> t =
            MapRayIntersection::SolidDistance(*map, {from, dir}, length + RADIUS, &axis);
        if (!t) return;
        // Against the face of the block it would have entered.
        glm::vec3 rest = from + dir * *t;
        rest[axis] -= (dir[axis] > 0 ? 1.0f : -1.0f) * RADIUS;
        transform().SetPosition(rest);
        ground = axis == 1 && dir.y < 0;
        if (ground || *t == 0 || face == FACES_PER_STEP - 1) break;  // stuck in a corner: stays
        body->velocity[axis] = 0;
    }
    body->velocity = glm::vec3(0.0f);
    body->isKinematic = true;
    landed = true;
    onGround = ground;
    RecallNearbyCompanion();
}

void ThrownBall::RecallNearbyCompanion() {
    // A companion in a dip is out of a ball's flight: one that comes to
    // rest on the ledge beside it, or just past it, calls it back too.
    GameObject* c = game().companion_object.get();
    auto* companion = c ? c->GetComponent<CompanionAI>() : nullptr;
    if (!companion) return;
    const glm::vec3 feet = c->transform().position(), p = transform().position();
    const glm::vec3 nearest(feet.x, std::clamp(p.y, feet.y, feet.y + COMPANION_HEIGHT), feet.z);
    if (glm::distance(p, nearest) <= RECALL_REACH) companion->Recall();
}

void ThrownBall::Update() {
    time_live -= float(engine().time.deltaTime);
    if (time_live <= 0) scene().Destroy(gameObject());
}

void Balls::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(Tag::Hand)) return;
    int& balls = game().balls_count;
    balls = std::min(balls + PER_PICKUP, SavedRange::MAX_BALLS);
    engine().keys.SetInt(SavedKey::Balls, balls);
    engine().audio.Play(Sound::BallPickup);
    scene().Destroy(gameObject());
}
