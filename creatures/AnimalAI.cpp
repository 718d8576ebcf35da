#include "creatures/AnimalAI.h"

#include <string>

#include "character/CharacterMotor.h"
#include "creatures/CreatureMath.h"
#include "creatures/GameState.h"
#include "creatures/OsnovaNaMesto.h"
#include "creatures/SpigSpawn.h"
#include "creatures/VexlingPlayer.h"
#include "creatures/Visible.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/UiText.h"

using namespace creature;

namespace {
VexlingPlayer* Companion() {
    GameObject* o = PlayerAIShared::vexling_player.get();
    return o ? o->GetComponent<VexlingPlayer>() : nullptr;
}
void SetParam(Animator* a, int value) {
    if (a) a->SetInteger("Attack", value);
}
}  // namespace

bool AnimalAI::FliesSpell() const {
    const WildKind* kind = FindWildKind(gameObject().tag());
    return kind && kind->flyingSpell;
}
bool AnimalAI::HasBodyAnimator() const { return IsWildTag(gameObject().tag()) && !FliesSpell(); }
bool AnimalAI::IsPukich() const { return gameObject().CompareTag("Pukich"); }

void AnimalAI::Start() {
    if (GameObject* r = scene().FindWithTag(Tag::Respawn)) {
        if (auto* s = r->GetComponent<SpigSpawn>()) respawn_ss = s->ref<SpigSpawn>();
    }
    if (osnova_tela) onm = osnova_tela->GetComponent<OsnovaNaMesto>();
    if (GameObject* p = scene().FindWithTag(Tag::Player)) player = p->ref();
    if (dlya_anima) anim = dlya_anima->GetComponent<Animator>();
    if (dlya_waterblue) anim_dlya_waterblue = dlya_waterblue->GetComponent<Animator>();

    const glm::vec3 p = transform().position();
    time_go_point = 1;
    posle_prizhka = false;
    pos_x = Trunc(p.x);
    pos_z = Trunc(p.z);
    test_pos = 0;
    HP = 100;
    motor = gameObject().GetComponent<CharacterMotor>();
    fight_no = false;

    Random& random = engine().random;
    rand_pos_x = p.x + random.Range(-10.0f, 10.0f);
    rand_pos_z = p.z + random.Range(-10.0f, 10.0f);
    rand_pos_vec = glm::vec3(rand_pos_x, p.y, rand_pos_z);
    rand_look_at = glm::vec3(rand_pos_vec.x, p.y, rand_pos_vec.z);

    if (text_lvl)
        if (auto* t = text_lvl->GetComponent<UiText>()) t->text = std::to_string(random_lvl);
    vis_script = gameObject().GetComponentInChildren<Visible>(true);
    visible = vis_script && vis_script->visible;
}

void AnimalAI::Replace() {
    if (gone_) return;  // one replacement per creature, even if it dies while falling out
    gone_ = true;
    if (respawn_ss) respawn_ss->Vexling_Respawn(gameObject().tag());
    scene().Destroy(gameObject());
}

void AnimalAI::Update() {
    Engine& e = engine();
    if (EveryNth(e, 10) && vis_script) visible = vis_script->visible;

    glm::vec3 p = transform().position();
    if (p.y <= FALL_OUT_Y) Replace();

    if (visible) {
        if (EveryNth(e, 30) && bar) {
            Show(bar.get(), true);
            SetFill(barHP.get(), float(HP) / 100.0f);
            if (player) {
                glm::vec3 pp = player->transform().position();
                bar->transform().LookAt({pp.x, bar->transform().position().y, pp.z});
            }
        }
    } else {
        Show(bar.get(), false);
    }

    rand_look_at = glm::vec3(rand_pos_vec.x, p.y, rand_pos_vec.z);

    if (HP < 1 && !gone_) {
        VexlingPlayerShared::okolo_enemy = false;
        VexlingPlayerShared::fight_vexling = false;
        if (PlayerAIShared::battle_count > 0) --PlayerAIShared::battle_count;
        if (GameObject* c = PlayerAIShared::vexling_player.get()) {
            if (e.keys.GetInt(LevelKey(c->tag())) < 50 && VexlingPlayerShared::level > 0)
                VexlingPlayerShared::experience_vexling +=
                    40.0f * float(random_lvl) / float(VexlingPlayerShared::level);
        }
        Replace();
    }

    if (!fight_no) {
        if (visible) Wander();
    } else if (VexlingPlayerShared::okolo_enemy) {
        Melee();
    } else {
        Chase();
    }
}

void AnimalAI::Wander() {
    Engine& e = engine();
    if (HasBodyAnimator()) SetParam(anim, 0);
    SetParam(anim_dlya_waterblue, 0);
    if (FliesSpell()) Show(aero_spell.get(), false);

    const float dt = float(e.time.deltaTime);
    const float now = float(e.time.time);
    time_go_point -= dt;
    ++test_pos;
    if (motor) {
        motor->inputJump = now - jumpPressedTime <= 0.2f;
        motor->holdingInputJump = e.input.GetButton("Jump");
    }

    glm::vec3 p = transform().position();
    glm::vec3 d = p - rand_pos_vec;
    if (time_go_point <= 0 || glm::dot(d, d) < 1e-10f) {
        rand_pos_x = p.x + e.random.Range(-WANDER_RANGE, WANDER_RANGE);
        rand_pos_z = p.z + e.random.Range(-WANDER_RANGE, WANDER_RANGE);
        time_go_point = WANDER_SECONDS;
        rand_pos_vec = glm::vec3(rand_pos_x, p.y, rand_pos_z);
    }
    rand_look_at = glm::vec3(rand_pos_vec.x, p.y, rand_pos_vec.z);

    if (!posle_prizhka) {
        transform().SetPosition(MoveTowards(p, rand_pos_vec, WANDER_SPEED * dt));
        if (EveryNth(e, 10)) transform().LookAt(rand_look_at);
    }
    posle_prizhka = false;

    if (test_pos == 60) {
        p = transform().position();
        if (Trunc(p.x) == pos_x || Trunc(p.z) == pos_z) {
            jumpPressedTime = now + 0.3f;
            posle_prizhka = true;
        } else {
            jumpPressedTime = -100;
        }
        pos_x = Trunc(p.x);
        pos_z = Trunc(p.z);
        test_pos = 0;
    }
}

void AnimalAI::Melee() {
    GameObject* c = PlayerAIShared::vexling_player.get();
    if (!c) return;
    glm::vec3 cp = c->transform().position();
    transform().LookAt({cp.x, transform().position().y, cp.z});
    if (!corutine_start) {
        SetParam(anim_dlya_waterblue, 1);
        // Marked at once so that a second melee frame before the routine's
        // first resume does not start another one.
        corutine_start = true;
        attack_ = StartCoroutine(attack_animl());
    }
}

void AnimalAI::StopAttack() {
    StopCoroutine(attack_);
    if (IsPukich()) ShowGaziki(false);
    if (FliesSpell()) Show(aero_spell.get(), false);
    SetParam(anim_dlya_waterblue, 0);
    corutine_start = false;
}

void AnimalAI::Chase() {
    if (corutine_start) StopAttack();
    if (HasBodyAnimator()) SetParam(anim, 0);
    GameObject* c = PlayerAIShared::vexling_player.get();
    if (!c) {
        Disengage();
        return;
    }
    glm::vec3 p = transform().position();
    glm::vec3 cp = c->transform().position();
    glm::vec3 goal{cp.x, p.y, cp.z};
    if (EveryNth(engine(), 40)) transform().LookAt(goal);
    transform().SetPosition(MoveTowards(p, goal, WANDER_SPEED * float(engine().time.deltaTime)));
}

void AnimalAI::Disengage() {
    fight_no = false;
    corutine_start = false;
    VexlingPlayerShared::okolo_enemy = false;
    if (!FliesSpell() && onm) onm->OsnovaNA();
    if (IsPukich()) ShowGaziki(false);
}

void AnimalAI::ShowGaziki(bool shown) {
    for (auto& g : gaziki) Show(g.get(), shown);
}

Routine AnimalAI::attack_animl() {
    for (;;) {
        GameObject* c = PlayerAIShared::vexling_player.get();
        if (!c) {
            Disengage();
            co_return;
        }
        corutine_start = true;
        if (FliesSpell() && aero_spell) {
            Show(aero_spell.get(), true);
            if (EveryNth(engine(), 10)) {
                glm::vec3 cp = c->transform().position();
                aero_spell->transform().LookAt({cp.x, cp.y + 1, cp.z});
            }
        }
        if (HasBodyAnimator()) SetParam(anim, 1);
        if (IsPukich()) {
            Show(gaziki[size_t(engine().random.Range(0, 4))].get(), true);
            Show(gaziki[size_t(engine().random.Range(0, 4))].get(), true);
        }
        co_await WaitForSeconds{WIND_UP};

        int level = VexlingPlayerShared::level;
        int r = engine().random.Range(1, 11);
        if (level > 0) VexlingPlayerShared::HP_vexling -= (r * random_lvl) / level;
        if (IsPukich()) ShowGaziki(false);
        co_await WaitForSeconds{AFTER_STRIKE};
    }
}

bool AnimalAI::IsTargetedBy(const Collider& other) const {
    if (!IsCompanionTag(other.gameObject().tag())) return false;
    VexlingPlayer* c = Companion();
    return c && c->set_enemy.get() == &gameObject();
}

void AnimalAI::OnTriggerStay(Collider& other) {
    if (!IsTargetedBy(other)) return;
    VexlingPlayerShared::okolo_enemy = true;
    fight_no = true;
}

void AnimalAI::OnTriggerExit(Collider& other) {
    if (IsTargetedBy(other)) VexlingPlayerShared::okolo_enemy = false;
}
