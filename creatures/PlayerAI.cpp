/*
 * Refills battle energy over time and turns an attack press into a target for the companion.
 * Update runs the message timer, then the refill, then the press, so a point gained this frame
 * already counts for that press. CastBattleRay hands the creature it hit to VexlingPlayer through
 * currentEnemy and raises the shared fight flag, while the trigger callbacks keep the shared
 * nearPlayer flag.
 */
#include "creatures/PlayerAI.h"

#include "character/MapRayIntersection.h"
#include "creatures/CreatureMath.h"
#include "creatures/VexlingPlayer.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "world/Map.h"

using namespace creature;

void PlayerAI::Start() {
    if (Map* m = scene().FindObjectOfType<Map>()) map = m->ref<Map>();
    Show(text_energy.get(), false);
    time_respawn_energy = -100;
    battle_count = MAX_ENERGY;
}

void PlayerAI::Update() {
    Engine& e = engine();
    const float dt = float(e.time.deltaTime);
    if (messageTimeLeft >= 0 && Shown(text_energy.get()))
        messageTimeLeft -= dt;
    else
        Show(text_energy.get(), false);

    if (battle_count == MAX_ENERGY) {
        time_respawn_energy = -100;
    } else {
        // -100 marks that no refill is running, so the first frame below the maximum starts a full
        // 75-second wait. Each wait gives one point and sets the mark again: going from 2 to 5
        // takes three waits in a row.
        if (time_respawn_energy == -100) time_respawn_energy = ENERGY_SECONDS;
        if (time_respawn_energy >= 0) time_respawn_energy -= dt;
        if (time_respawn_energy < 0) {
            battle_count = std::min(battle_count + 1, MAX_ENERGY);
            time_respawn_energy = -100;
        }
    }

    if (!e.input.GetButtonDown("AttackRay") || VexlingPlayerShared::nearEnemy) return;
    if (battle_count == 0) {
        Show(text_energy.get(), true);
        messageTimeLeft = MESSAGE_SECONDS;
    } else {
        CastBattleRay();
    }
}

void PlayerAI::CastBattleRay() {
    GameObject* origin = ray_orig ? ray_orig.get() : &gameObject();
    const Transform& t = origin->transform();
    // Solid colliders only: the ray starts inside the player's own trigger area.
    auto hit = engine().physics.Raycast(scene(), t.position(), t.forward(), RAY_LENGTH, false);
    if (!hit || IsCompanionTag(hit->collider->gameObject().tag())) return;
    // Blocks have no colliders: a creature behind a hill is out of the ray's reach.
    if (const Map* m = map.get())
        if (MapRayIntersection::SolidDistance(*m, {t.position(), t.forward()}, hit->distance))
            return;
    // The target and the fight flag are set together, and only once a VexlingPlayer is found to
    // act on them.
    GameObject* c = vexling_player.get();
    auto* companion = c ? c->GetComponent<VexlingPlayer>() : nullptr;
    if (!companion) return;
    companion->currentEnemy = hit->collider->gameObject().ref();
    VexlingPlayerShared::fight_vexling = true;
}

void PlayerAI::OnTriggerStay(Collider& other) {
    if (IsCompanionTag(other.gameObject().tag())) VexlingPlayerShared::nearPlayer = true;
}

void PlayerAI::OnTriggerExit(Collider& other) {
    if (IsCompanionTag(other.gameObject().tag())) VexlingPlayerShared::nearPlayer = false;
}
