/*
 * Restores energy over time and turns a press of AttackRay into a target for the companion. Update
 * refuses the press during melee or without energy, and otherwise calls CastBattleRay. All three
 * paths end in Record, which keeps the shot for display and shows or hides the line of
 * explanation. Results go to the shared session and to the companion's currentEnemy; the trigger
 * callbacks keep the session's nearPlayer flag.
 */
#include "creatures/BattleRay.h"

#include <algorithm>
#include <string>

#include "character/MapRayIntersection.h"
#include "creatures/AnimalAI.h"
#include "creatures/CompanionAI.h"
#include "creatures/CreatureMath.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "ui/UiText.h"
#include "world/Map.h"

using namespace creature;

void BattleRay::Start() {
    if (Map* m = scene().FindObjectOfType<Map>()) map = m->ref<Map>();
    Show(text_energy.get(), false);
    Show(text_ray.get(), false);
    // -100 means no recharge is running.
    time_respawn_energy = -100;
    game().energy_left = MAX_ENERGY;
}

void BattleRay::Update() {
    Engine& e = engine();
    const float dt = float(e.time.deltaTime);
    TickMessage(text_energy.get(), messageTimeLeft, dt);

    // Below full, the timer starts at 75, and passing below 0 gives one point and returns it to
    // -100. From 3 energy, that is 4 after about 75 seconds and 5 after as long again. A refill
    // from elsewhere drops a partly run wait. Comparing with -100 exactly works because it is
    // assigned, and a countdown is caught as soon as it is negative.
    if (game().energy_left == MAX_ENERGY) {
        time_respawn_energy = -100;
    } else {
        if (time_respawn_energy == -100) time_respawn_energy = ENERGY_SECONDS;
        if (time_respawn_energy >= 0) time_respawn_energy -= dt;
        if (time_respawn_energy < 0) {
            game().energy_left = std::min(game().energy_left + 1, MAX_ENERGY);
            time_respawn_energy = -100;
        }
    }

    TickMessage(text_ray.get(), rayMessageTimeLeft, dt);

    // The pause panel alone takes input while paused.
    if (e.time.IsPaused() || !e.input.GetButtonDown("AttackRay")) return;
    const Transform* origin = ray_orig ? &ray_orig->transform() : &transform();
    const glm::vec3 from = origin->position();
    // Melee is tested before energy, so a press with neither chance reports the fight. Both
    // refusals record a beam of no length.
    if (game().nearEnemy) {
        // In melee the press changes nothing; the player is told so.
        Record(RayOutcome::Fighting, from, from, nullptr);
    } else if (game().energy_left == 0) {
        Show(text_energy.get(), true);
        messageTimeLeft = MESSAGE_SECONDS;
        Record(RayOutcome::NoEnergy, from, from, nullptr);
    } else {
        CastBattleRay();
    }
}

std::string_view BattleRay::RayMessage(RayOutcome outcome) {
    switch (outcome) {
        case RayOutcome::NoCompanion:
            return "No companion out: open the Bag and pick one.";
        case RayOutcome::Fighting:
            return "Your companion is already fighting.";
        case RayOutcome::Missed:
            return "Nothing in range.";
        case RayOutcome::OwnCompanion:
            return "That is your own companion.";
        case RayOutcome::Targeted:
        case RayOutcome::NoEnergy:
            break;
    }
    return {};
}

// The count rises on every press, so two presses with the same outcome can be told apart. An
// outcome without a message hides the line at once, so an older reason doesn't linger.
void BattleRay::Record(RayOutcome outcome, glm::vec3 from, glm::vec3 to, GameObject* target) {
    lastShot.outcome = outcome;
    lastShot.from = from;
    lastShot.to = to;
    lastShot.target = target ? target->ref() : Ref<GameObject>();
    lastShot.time = engine().time.time;
    ++lastShot.count;
    const std::string_view message = RayMessage(outcome);
    if (message.empty()) {
        Show(text_ray.get(), false);
        return;
    }
    if (GameObject* line = text_ray.get())
        if (auto* text = line->GetComponent<UiText>()) text->text = std::string(message);
    Show(text_ray.get(), true);
    rayMessageTimeLeft = MESSAGE_SECONDS;
}

BattleRay::RayOutcome BattleRay::CastBattleRay() {
    engine().audio.Play(Sound::BattleRay);
    GameObject* origin = ray_orig ? ray_orig.get() : &gameObject();
    const Transform& t = origin->transform();
    const glm::vec3 from = t.position(), dir = t.forward();
    // Solid colliders only: the ray starts inside the player's own trigger area.
    auto hit = engine().physics.Raycast(scene(), from, dir, RAY_LENGTH, false);
    // Blocks have no colliders: a creature behind a hill is out of the ray's reach.
    float reach = hit ? hit->distance : RAY_LENGTH;
    // Only a block nearer than the collider counts. With a collider at 30 and a block at 12, reach
    // becomes 12 and the hit is ignored.
    bool blocked = false;
    if (const Map* m = map.get())
        if (auto d = MapRayIntersection::SolidDistance(*m, {from, dir}, reach))
            reach = *d, blocked = true;
    const glm::vec3 to = from + dir * reach;
    GameObject* c = game().companion_object.get();
    auto* companion = c ? c->GetComponent<CompanionAI>() : nullptr;
    // The order of the cases matters: target is set only in the last, where companion is known to
    // exist, and the code below relies on that.
    RayOutcome outcome = RayOutcome::Targeted;
    GameObject* target = nullptr;
    if (!hit || blocked)
        outcome = companion ? RayOutcome::Missed : RayOutcome::NoCompanion;
    else if (IsCompanionTag(hit->collider->gameObject().tag()))
        outcome = RayOutcome::OwnCompanion;
    else if (!companion)
        outcome = RayOutcome::NoCompanion;
    else
        target = &hit->collider->gameObject();
    // A wild creature of level 6 met at game level 0 is lowered to max(0, 1) = 1; a weaker one
    // keeps its own level. The counter must rise after this test, or the first battle would miss
    // it.
    if (target) {
        // The first battle of a game is never against a stronger creature,
        // so a new player's first fight can be won.
        if (auto* wild = target->GetComponent<AnimalAI>(); wild && battlesStarted_ == 0)
            wild->SetLevel(std::min(wild->random_lvl, std::max(game().level, 1)));
        ++battlesStarted_;
        companion->currentEnemy = target->ref();
        game().companion_fighting = true;
    }
    Record(outcome, from, to, target);
    return outcome;
}

// Sets the flag again on each call while the companion stays inside, not just on entry.
void BattleRay::OnTriggerStay(Collider& other) {
    if (IsCompanionTag(other.gameObject().tag())) game().nearPlayer = true;
}

void BattleRay::OnTriggerExit(Collider& other) {
    if (IsCompanionTag(other.gameObject().tag())) game().nearPlayer = false;
}
