/*
 * Flies a spell to its victim and switches it off shortly after a touch; also turns bars to face
 * the player. The tag of ownerObject picks the victim: a companion's spell goes for its
 * currentEnemy, a wild creature's for the session's companion_object. OnEnable notes the local
 * resting place and OnDisable puts it back, so the next flight starts from the owner again.
 */
#include "creatures/SpellBolt.h"

#include "creatures/CompanionAI.h"
#include "creatures/CreatureMath.h"
#include "creatures/GameState.h"
#include "engine/Engine.h"
#include "engine/Physics.h"

using namespace creature;

bool SpellBolt::OwnerFliesForCompanion() const {
    const CompanionKind* kind = ownerObject ? FindCompanionKind(ownerObject->tag()) : nullptr;
    return kind && kind->spellFlies;
}
bool SpellBolt::OwnerFliesForWild() const {
    const WildKind* kind = ownerObject ? FindWildKind(ownerObject->tag()) : nullptr;
    return kind && kind->flyingSpell;
}

void SpellBolt::Start() {
    if (OwnerFliesForCompanion())
        if (auto* v = gameObject().GetComponentInParent<CompanionAI>())
            companion = v->ref<CompanionAI>();
    // A place already noted by OnEnable is kept; started_ tells whether there is one.
    if (!started_) start_pos = transform().localPosition;
    started_ = true;
}

void SpellBolt::OnEnable() {
    time_in_collider = 0;
    in_collider = false;
    start_pos = transform().localPosition;
    enable = true;
    started_ = true;
}

void SpellBolt::OnDisable() {
    time_in_collider = 0;
    in_collider = false;
    enable = false;
    transform().localPosition = start_pos;
}

void SpellBolt::Update() {
    const float dt = float(engine().time.deltaTime);
    // Runs before the target checks, so a bolt that has touched a victim still retires when that
    // victim is gone. At 0.02 s a frame this takes about fifteen frames.
    if (in_collider) {
        time_in_collider += dt;
        if (time_in_collider > RETIRE_AFTER) {
            gameObject().SetActive(false);
            return;
        }
    }
    if (!enable) return;
    glm::vec3 goal;
    if (OwnerFliesForCompanion()) {
        CompanionAI* owner = companion.get();
        GameObject* target = owner ? owner->currentEnemy.get() : nullptr;
        if (!target) return;
        glm::vec3 t = target->transform().position();
        goal = {t.x, t.y + 1, t.z};
    } else if (OwnerFliesForWild()) {
        GameObject* c = game().companion_object.get();
        if (!c) return;
        glm::vec3 t = c->transform().position();
        goal = {t.x, t.y + 1, t.z};
    } else {
        return;
    }
    transform().LookAt(goal);
    // The goal is read afresh each frame, so the bolt follows a moving victim; a 0.02 s frame
    // allows a step of 0.08 units.
    transform().SetPosition(MoveTowards(transform().position(), goal, SPEED * dt));
}

void SpellBolt::OnTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    if (OwnerFliesForCompanion()) {
        const WildKind* kind = FindWildKind(o.tag());
        // Nothing clears the mark when the contact ends: one touch is enough to retire the bolt.
        if (kind && kind->spendsSpell) in_collider = true;
    } else if (OwnerFliesForWild()) {
        if (IsCompanionTag(o.tag())) in_collider = true;
    }
}

void BarAtPlayer::Start() {
    if (GameObject* p = scene().FindWithTag(Tag::Player)) player = p->ref();
}

void BarAtPlayer::Update() {
    if (!player || !turn_.Due(TURN_SECONDS, FrameSeconds(engine()))) return;
    glm::vec3 p = player->transform().position();
    // Looking at the player's x and z but at the bar's own height keeps the bar from tilting.
    transform().LookAt({p.x, transform().position().y, p.z});
}
