#include "creatures/SpellBolt.h"

#include "creatures/CreatureMath.h"
#include "creatures/GameState.h"
#include "creatures/VexlingPlayer.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

using namespace creature;

namespace {
bool TagOf(const Ref<GameObject>& o, std::initializer_list<std::string_view> tags) {
    if (!o) return false;
    for (auto t : tags)
        if (o->CompareTag(t)) return true;
    return false;
}
}  // namespace

bool SpellBolt::OwnerFliesForCompanion() const {
    return TagOf(ownerObject, {"Drizzop", "Flarnet", "Mirri", "Wobbet"});
}
bool SpellBolt::OwnerFliesForWild() const { return TagOf(ownerObject, {"Aero", "Waterblue"}); }

void SpellBolt::Start() {
    if (OwnerFliesForCompanion())
        if (auto* v = gameObject().GetComponentInParent<VexlingPlayer>())
            pp = v->ref<VexlingPlayer>();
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
        VexlingPlayer* owner = pp.get();
        GameObject* target = owner ? owner->currentEnemy.get() : nullptr;
        if (!target) return;
        glm::vec3 t = target->transform().position();
        goal = {t.x, t.y + 1, t.z};
    } else if (OwnerFliesForWild()) {
        GameObject* c = PlayerAIShared::vexling_player.get();
        if (!c) return;
        glm::vec3 t = c->transform().position();
        goal = {t.x, t.y + 1, t.z};
    } else {
        return;
    }
    transform().LookAt(goal);
    transform().SetPosition(MoveTowards(transform().position(), goal, SPEED * dt));
}

void SpellBolt::OnTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    if (OwnerFliesForCompanion()) {
        if (o.CompareTag("Brawlo") || o.CompareTag("Pukich")) in_collider = true;
    } else if (OwnerFliesForWild()) {
        if (IsCompanionTag(o.tag())) in_collider = true;
    }
}

void BarAtPlayer::Start() {
    if (GameObject* p = scene().FindWithTag(Tag::Player)) player = p->ref();
}

void BarAtPlayer::Update() {
    if (!player || !EveryNth(engine(), 40)) return;
    glm::vec3 p = player->transform().position();
    transform().LookAt({p.x, transform().position().y, p.z});
}
