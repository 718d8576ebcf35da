/*
 * Runs a wild creature as a small state machine: each Update picks wandering, melee or chasing
 * from the creature's own fighting flag and the session's shared nearEnemy. Contact with the
 * companion that targets this creature sets both flags, and losing contact clears only nearEnemy,
 * which turns melee into a chase. Melee starts a coroutine that strikes in rounds, and the chase
 * stops it. Damage, energy and experience go through the shared GameSession, and a creature that
 * dies or falls out has its spawner asked for a successor before it is destroyed.
 */
#include "creatures/AnimalAI.h"

#include <algorithm>
#include <string>

#include "character/CharacterMotor.h"
#include "creatures/CompanionAI.h"
#include "creatures/CreatureMath.h"
#include "creatures/CreatureSpawner.h"
#include "creatures/GameState.h"
#include "creatures/RestPose.h"
#include "creatures/SavedGameKey.h"
#include "creatures/Visible.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "ui/UiText.h"

using namespace creature;

namespace {
CompanionAI* Companion(const GameSession& game) {
    GameObject* o = game.companion_object.get();
    return o ? o->GetComponent<CompanionAI>() : nullptr;
}
// Both animators are optional, so a null one is simply ignored.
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
        if (auto* s = r->GetComponent<CreatureSpawner>()) respawner = s->ref<CreatureSpawner>();
    }
    if (bodyRoot) restPose = bodyRoot->GetComponent<RestPose>();
    if (GameObject* p = scene().FindWithTag(Tag::Player)) player = p->ref();
    if (animatedBody) anim = animatedBody->GetComponent<Animator>();
    if (waterblueFin) waterblueFinAnimator = waterblueFin->GetComponent<Animator>();

    const glm::vec3 p = transform().position();
    wanderTimeLeft = 1;
    afterJump = false;
    // The whole-number position is the reference for the first stuck test, which compares against
    // it after a second of wandering.
    pos_x = Trunc(p.x);
    pos_z = Trunc(p.z);
    stuckTestSeconds = 0;
    HP = FULL_HIT_POINTS;
    motor = gameObject().GetComponent<CharacterMotor>();
    fighting = false;

    Random& random = engine().random;
    rand_pos_x = p.x + random.Range(-10.0f, 10.0f);
    rand_pos_z = p.z + random.Range(-10.0f, 10.0f);
    wanderGoal = glm::vec3(rand_pos_x, p.y, rand_pos_z);
    wanderLookAt = glm::vec3(wanderGoal.x, p.y, wanderGoal.z);

    SetLevel(random_lvl);
    visibility = gameObject().GetComponentInChildren<Visible>(true);
    visible = visibility && visibility->visible;
}

void AnimalAI::SetLevel(int level) {
    random_lvl = level;
    if (text_lvl)
        if (auto* t = text_lvl->GetComponent<UiText>()) t->text = std::to_string(random_lvl);
}

void AnimalAI::Replace() {
    if (gone_) return;  // one replacement per creature, even if it dies while falling out
    gone_ = true;
    if (respawner) respawner->RespawnKind(gameObject().tag());
    scene().Destroy(gameObject());
}

void AnimalAI::Update() {
    Engine& e = engine();
    const float dt = FrameSeconds(e);
    // The state is cached between checks, so the creature may react a fraction of a second late to
    // entering or leaving the screen.
    if (visibilityCheck_.Due(VISIBILITY_SECONDS, dt) && visibility) visible = visibility->visible;

    glm::vec3 p = transform().position();
    if (p.y <= FALL_OUT_Y) Replace();

    if (visible) {
        if (barRefresh_.Due(BAR_SECONDS, dt) && bar) {
            Show(bar.get(), true);
            SetFill(barHP.get(), float(HP) / FULL_HIT_POINTS);
            if (player) {
                glm::vec3 playerPos = player->transform().position();
                bar->transform().LookAt({playerPos.x, bar->transform().position().y, playerPos.z});
            }
        }
    } else {
        Show(bar.get(), false);
    }

    wanderLookAt = glm::vec3(wanderGoal.x, p.y, wanderGoal.z);

    // The gone_ test keeps a creature that was just replaced for falling out from also paying out
    // experience and costing energy in the same frame.
    if (HP < 1 && !gone_) {
        game().nearEnemy = false;
        game().companion_fighting = false;
        if (game().energy_left > 0) --game().energy_left;
        if (GameObject* c = game().companion_object.get()) {
            // The reward grows with the creature's level and shrinks with the companion's: level 3
            // beaten at level 6 gives 40 * 3 / 6 = 20. A companion at the top level gets none, and
            // the level test also guards the division.
            if (ReadSavedKey(e.keys, LevelKey(c->tag())) < SavedRange::MAX_LEVEL &&
                game().level > 0)
                game().companion_experience += 40.0f * float(random_lvl) / float(game().level);
        }
        e.audio.Play(Sound::Defeated);
        Replace();
    }

    // Jumps belong to wandering. Resting off screen it stands rather than
    // keep its last one; fighting, a hop would lift its melee area off the
    // companion and start both sides' strikes over.
    if (motor && (fighting || !visible)) {
        motor->inputJump = false;
        motor->holdingInputJump = false;
    }
    if (!fighting) {
        if (visible) Wander();
    } else if (game().nearEnemy) {
        Melee();
    } else {
        Chase();
    }
}

void AnimalAI::Wander() {
    Engine& e = engine();
    if (HasBodyAnimator()) SetParam(anim, 0);
    SetParam(waterblueFinAnimator, 0);
    if (FliesSpell()) Show(aero_spell.get(), false);

    const float dt = float(e.time.deltaTime);
    const float now = float(e.time.time);
    wanderTimeLeft -= dt;
    stuckTestSeconds += dt;
    wanderSeconds += dt;
    if (motor) {
        // One take-off per stuck test: under a low ceiling a landing comes
        // within the press, and every frame length would hop a different
        // number of times.
        motor->inputJump =
            now - jumpPressedTime <= 0.2f && motor->motorJumping->takeOffs == hopTakeOffs_;
        // Its hops are its own: the player's Jump key must not lift them.
        motor->holdingInputJump = false;
    }

    glm::vec3 p = transform().position();
    glm::vec3 d = p - wanderGoal;
    // A new goal is due when time runs out or the old one is reached. The distance is compared
    // squared, so 1e-10 stands for 0.00001 blocks.
    if (wanderTimeLeft <= 0 || glm::dot(d, d) < 1e-10f) {
        rand_pos_x = p.x + e.random.Range(-WANDER_RANGE, WANDER_RANGE);
        rand_pos_z = p.z + e.random.Range(-WANDER_RANGE, WANDER_RANGE);
        wanderTimeLeft = WANDER_SECONDS;
        wanderGoal = glm::vec3(rand_pos_x, p.y, rand_pos_z);
    }
    wanderLookAt = glm::vec3(wanderGoal.x, p.y, wanderGoal.z);

    // The frame after a failed stuck test skips the walk and the turn, once.
    if (!afterJump) {
        transform().SetPosition(MoveTowards(p, wanderGoal, WANDER_SPEED * dt));
        if (turn_.Due(TURN_SECONDS, dt)) transform().LookAt(wanderLookAt);
    }
    afterJump = false;

    // Staying in the same whole number on either axis counts as stuck: from (3.2, 7.9) to (3.8,
    // 9.1) x remains 3, so it hops.
    if (stuckTestSeconds + Every::TOLERANCE >= STUCK_TEST_SECONDS) {
        p = transform().position();
        if (Trunc(p.x) == pos_x || Trunc(p.z) == pos_z) {
            // Set ahead of now, the press lasts half a second at most: at time 10 it becomes 10.3,
            // and the test for 0.2 in Wander holds until 10.5. The take-off count stored below
            // ends it sooner, once the motor has left the ground.
            jumpPressedTime = now + 0.3f;
            afterJump = true;
            if (motor) hopTakeOffs_ = motor->motorJumping->takeOffs;
        } else {
            jumpPressedTime = -100;
        }
        pos_x = Trunc(p.x);
        pos_z = Trunc(p.z);
        // Carries the overshoot into the next interval, so 1.02 leaves 0.02. The maximum covers a
        // test that came due just under the second, within the tolerance, and would go negative.
        stuckTestSeconds = std::max(stuckTestSeconds - STUCK_TEST_SECONDS, 0.0f);
    }
}

void AnimalAI::Melee() {
    GameObject* c = game().companion_object.get();
    if (!c) return;
    glm::vec3 cp = c->transform().position();
    // Aims at the companion's x and z but at its own height, so the body turns without tilting.
    transform().LookAt({cp.x, transform().position().y, cp.z});
    if (!attacking) {
        SetParam(waterblueFinAnimator, 1);
        // Marked at once so that a second melee frame before the routine's
        // first resume does not start another one.
        attacking = true;
        attack_ = StartCoroutine(AttackRoutine());
    }
}

// The routine can be cut off in the middle of a wind-up, with the spell or puffs still showing, so
// whatever it switched on is switched off here.
void AnimalAI::StopAttack() {
    StopCoroutine(attack_);
    if (IsPukich()) ShowGasPuffs(false);
    if (FliesSpell()) Show(aero_spell.get(), false);
    SetParam(waterblueFinAnimator, 0);
    attacking = false;
}

void AnimalAI::Chase() {
    if (attacking) StopAttack();
    if (HasBodyAnimator()) SetParam(anim, 0);
    GameObject* c = game().companion_object.get();
    // With no companion left there is nobody to fight, and the creature goes back to wandering on
    // the next Update.
    if (!c) {
        Disengage();
        return;
    }
    glm::vec3 p = transform().position();
    glm::vec3 cp = c->transform().position();
    // The goal keeps the creature's own height, so the chase moves it only horizontally and leaves
    // y to the motor.
    glm::vec3 goal{cp.x, p.y, cp.z};
    const float dt = FrameSeconds(engine());
    if (chaseTurn_.Due(CHASE_TURN_SECONDS, dt)) transform().LookAt(goal);
    transform().SetPosition(MoveTowards(p, goal, WANDER_SPEED * dt));
}

// Clears the flags but does not stop the coroutine. Chase has already stopped it by then, and
// AttackRoutine returns right after the call; another caller has to see to that too, or the
// strikes go on.
void AnimalAI::Disengage() {
    fighting = false;
    attacking = false;
    game().nearEnemy = false;
    if (!FliesSpell() && restPose) restPose->ReturnToRest();
    if (IsPukich()) ShowGasPuffs(false);
}

void AnimalAI::ShowGasPuffs(bool shown) {
    for (auto& g : gasPuffs) Show(g.get(), shown);
}

// Each round takes 2.5 seconds: two of wind-up, the strike, then half a second of pause. The
// companion is looked up again every round because it may vanish between them.
Routine AnimalAI::AttackRoutine() {
    for (;;) {
        GameObject* c = game().companion_object.get();
        if (!c) {
            Disengage();
            co_return;
        }
        attacking = true;
        if (FliesSpell() && aero_spell) {
            Show(aero_spell.get(), true);
            // Aimed at each wind-up.
            glm::vec3 cp = c->transform().position();
            aero_spell->transform().LookAt({cp.x, cp.y + 1, cp.z});
        }
        if (HasBodyAnimator()) SetParam(anim, 1);
        if (IsPukich()) {
            // The two draws are independent and may pick the same puff, so one or two appear.
            Show(gasPuffs[size_t(engine().random.Range(0, 4))].get(), true);
            Show(gasPuffs[size_t(engine().random.Range(0, 4))].get(), true);
        }
        co_await WaitForSeconds{WIND_UP};

        int level = game().level;
        // The damage is a whole-number division: a roll of 7 by a level 4 creature against level 5
        // gives 28 / 5 = 5. A roll of 3 at level 2 against level 8 gives 0, which is raised to 1.
        int r = engine().random.Range(1, 11);
        // Every strike tells, whatever the levels.
        if (level > 0) game().companion_hp -= std::max(1, (r * random_lvl) / level);
        if (IsPukich()) ShowGasPuffs(false);
        co_await WaitForSeconds{AFTER_STRIKE};
    }
}

// Contact alone starts no fight: the companion must also have this very creature as its current
// enemy, so others it brushes past keep wandering.
bool AnimalAI::IsTargetedBy(const Collider& other) const {
    if (!IsCompanionTag(other.gameObject().tag())) return false;
    CompanionAI* c = Companion(game());
    return c && c->currentEnemy.get() == &gameObject();
}

void AnimalAI::OnTriggerStay(Collider& other) {
    if (!IsTargetedBy(other)) return;
    game().nearEnemy = true;
    fighting = true;
}

// Leaves fighting set, so the next Update chases the companion instead of wandering off.
void AnimalAI::OnTriggerExit(Collider& other) {
    if (IsTargetedBy(other)) game().nearEnemy = false;
}

void AnimalAI::OnOriginMoved(const glm::vec3& by) {
    wanderGoal -= by;
    wanderLookAt -= by;
    rand_pos_x -= by.x;
    rand_pos_z -= by.z;
    // The stuck test's reference has to shift too, or the next test would compare positions from
    // two different origins and miss a stuck creature.
    pos_x -= int(by.x);
    pos_z -= int(by.z);
}
