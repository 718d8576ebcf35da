/*
 * Runs the companion's frame: it heals, dies, levels up, stores experience and refreshes bars,
 * then does one of three things. Near its enemy it turns and lets AttackRoutine strike, during a
 * fight but out of reach it walks to the target, and otherwise it follows the player. Walking ends
 * in FinishStep, whose stuck test sets the jump time that Update passes to the motor on a later
 * frame. Level, hit points and fight flags live in the shared game session, while level and
 * experience are also stored under keys made from the object's tag. Start must run first, since it
 * looks up the player, motor and hands animator.
 */
#include "creatures/CompanionAI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "character/CharacterMotor.h"
#include "creatures/AnimalAI.h"
#include "creatures/CreatureMath.h"
#include "creatures/SavedGameKey.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/CameraMatrices.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "generation/WorldGenerator.h"
#include "world/ChunkCoords.h"
#include "world/Map.h"

using namespace creature;

bool CompanionAI::IsSpellKind() const {
    const CompanionKind* kind = FindCompanionKind(gameObject().tag());
    return kind && kind->CastsSpell(evolve.has_value());
}
// False until Start has found the hands animator, so callers may use handsAnimator without a null
// check once this returns true.
bool CompanionAI::IsHandKind() const {
    const CompanionKind* kind = FindCompanionKind(gameObject().tag());
    return kind && kind->UsesHands(evolve.has_value()) && handsAnimator;
}
bool CompanionAI::IsAimingKind() const {
    const CompanionKind* kind = FindCompanionKind(gameObject().tag());
    return kind && kind->AimsSpell(evolve.has_value()) && handsAnimator;
}

void CompanionAI::SetHands(int v) {
    if (IsHandKind()) handsAnimator->SetInteger("Ruki", v);
}

void CompanionAI::HideSpell() {
    if (IsSpellKind()) Show(spellObject.get(), false);
}

// Resets the shared session for this companion, so it begins at full hit points and out of any
// fight.
void CompanionAI::Start() {
    Show(level_up.get(), false);
    if (handsModel) handsAnimator = handsModel->GetComponent<Animator>();
    SavedKeys& keys = engine().keys;
    // A level or experience that reads as 0 becomes 1 before the session copies are taken further
    // down.
    if (ReadSavedKey(keys, LevelKeyName()) == 0) keys.SetInt(LevelKeyName(), 1);
    if (ReadSavedKey(keys, ExpKeyName()) == 0) keys.SetInt(ExpKeyName(), 1);
    Show(drizzopMist.get(), false);

    game().nearPlayer = false;
    game().nearEnemy = false;
    game().level = ReadSavedKey(keys, LevelKeyName());
    game().companion_hp = FULL_HIT_POINTS;
    game().companion_object = gameObject().ref();

    afterJump = false;
    if (GameObject* p = scene().FindWithTag(Tag::Player)) player = p->ref();
    stuckTestSeconds = 0;
    heal_.Restart(HEAL_SECONDS);  // a full interval before the first heal
    glm::vec3 pos = transform().position();
    // The starting cell is what the first stuck test compares with.
    pos_x = Trunc(pos.x);
    pos_z = Trunc(pos.z);
    motor = gameObject().GetComponent<CharacterMotor>();

    game().companion_experience = float(ReadSavedKey(keys, ExpKeyName()));
    currentEnemy.reset();
    game().companion_fighting = false;
    StepTowardPlayer();
}

void CompanionAI::SetEnemy(GameObject* enemy) {
    currentEnemy = enemy ? enemy->ref() : Ref<GameObject>();
    game().companion_fighting = true;
    // Following starts afresh after the fight.
    closest_ = std::numeric_limits<float>::max();
    // With closest_ at its maximum, the first LeftBehind call after the fight counts as having
    // come closer and restarts the stall count.
    stallSeconds_ = 0;
}

void CompanionAI::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag(Tag::KaptoBall)) Recall();
}

// The order matters: experience is settled before it is stored, and the jump request is handed to
// the motor before this frame's walking step can change it.
void CompanionAI::Update() {
    Engine& e = engine();
    SavedKeys& keys = e.keys;

    const float dt = FrameSeconds(e);
    // One tick of this timer serves both the level cap and the experience store below, so it is
    // asked just once a frame.
    const bool save = save_.Due(SAVE_SECONDS, dt);
    // Due comes first in the condition so the interval keeps counting during a fight; the first
    // heal afterwards may therefore come sooner than HEAL_SECONDS.
    if (heal_.Due(HEAL_SECONDS, dt) && !game().companion_fighting &&
        game().companion_hp != FULL_HIT_POINTS)
        game().companion_hp = std::min(game().companion_hp + HEAL_STEP, FULL_HIT_POINTS);

    // dead_ keeps the energy cost and the sound to one time, even if Update runs again before the
    // object is gone.
    if (game().companion_hp < 1 && !dead_) {
        dead_ = true;
        if (game().energy_left > 0) --game().energy_left;
        // Cleared only while it still points here, so a companion that has taken its place stays
        // registered.
        if (game().companion_object.get() == &gameObject()) game().companion_object.reset();
        if (const CompanionKind* kind = FindCompanionKind(gameObject().tag()))
            game().Alive(*kind) = false;
        e.audio.Play(Sound::Defeated);
        scene().Destroy(gameObject());
    }

    // At the top level experience is pinned to a full bar; the level-up below does not fire
    // because it needs a level under MAX_LEVEL.
    if (save && ReadSavedKey(keys, LevelKeyName()) == MAX_LEVEL)
        game().companion_experience = EXPERIENCE_PER_LEVEL;

    if (game().companion_experience >= EXPERIENCE_PER_LEVEL &&
        ReadSavedKey(keys, LevelKeyName()) < MAX_LEVEL) {
        // The surplus carries over plus 1: reaching the threshold by 5 too many leaves 6. At most
        // one level is gained a frame, and a larger surplus is used up on the following frames.
        game().companion_experience = game().companion_experience - EXPERIENCE_PER_LEVEL + 1;
        keys.SetInt(LevelKeyName(), ReadSavedKey(keys, LevelKeyName()) + 1);
        game().companion_hp = FULL_HIT_POINTS;
        ++levelUps_;
        e.audio.Play(Sound::LevelUp);
        // The routine reads game().level only after waiting a second, by which time the line below
        // has set the new level.
        StartCoroutine(LevelUpRoutine());
        game().level = ReadSavedKey(keys, LevelKeyName());
        e.log.Debug(std::to_string(game().level));
    }

    // The stored figure drops the fraction, so 12.7 is kept as 12, while the session goes on with
    // the exact value.
    if (save) keys.SetInt(ExpKeyName(), int(game().companion_experience));

    // The bars look toward the player at the height of `bar`, so that one turns without tilting.
    if (barRefresh_.Due(BAR_SECONDS, dt)) {
        SetFill(barHP.get(), float(game().companion_hp) / FULL_HIT_POINTS);
        SetFill(bar_exp1.get(), game().companion_experience / EXPERIENCE_PER_LEVEL);
        if (player) {
            glm::vec3 playerPos = player->transform().position();
            for (GameObject* b : {bar.get(), bar_exp.get()})
                if (b && bar)
                    b->transform().LookAt(
                        {playerPos.x, bar->transform().position().y, playerPos.z});
        }
    }

    if (motor) {
        // FinishStep sets the time 0.3 s ahead, so a hop asked for at 10.0 is stamped 10.3 and
        // this holds until 10.5. The idle value of -100 keeps it false.
        motor->inputJump = float(e.time.time) - jumpPressedTime <= 0.2f;
        motor->holdingInputJump = e.input.GetButton("Jump");
    }

    const glm::vec3 pos = transform().position();
    if (game().companion_fighting && game().nearEnemy) {
        if (GameObject* t = currentEnemy.get()) {
            glm::vec3 tp = t->transform().position();
            // The goal takes the companion's own height, so it turns toward the target without
            // leaning up or down.
            walkGoal = glm::vec3(tp.x, pos.y, tp.z);
            if (turn_.Due(TURN_SECONDS, dt)) transform().LookAt(walkGoal);
            // `attacking` stops a second routine from starting beside the running one;
            // AttackRoutine clears it when its target is gone.
            if (!attacking) {
                attacking = true;
                attack_ = StartCoroutine(AttackRoutine());
            }
        }
    } else if (game().companion_fighting) {
        // The routine may be stopped in the middle of a wind-up, so the spell has to be hidden
        // here. Clearing `attacking` lets the next contact start a new one.
        HideSpell();
        StopCoroutine(attack_);
        attacking = false;
        StepTowardTarget();
    } else {
        HideSpell();
        Follow();
    }
}

// Only the level part of the facing counts, so looking up or down does not move the place. A
// player at the origin facing +z gives (2.5, 0, 0.75); a facing with no level part is taken as +z.
glm::vec3 CompanionAI::FollowPlace(glm::vec3 playerPos, glm::vec3 playerForward) {
    glm::vec3 f(playerForward.x, 0, playerForward.z);
    f = glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec3(0, 0, 1);
    const glm::vec3 right(f.z, 0, -f.x);  // left-handed: +x right of +z
    return playerPos + right * FOLLOW_SIDE + f * FOLLOW_AHEAD;
}

// Compares the angle between the view and the line from the eye to the companion's centre. With
// the centre 10 ahead, 3 to the side is about 17 degrees and makes it step aside, while 5 to the
// side is about 27 degrees and lets it go to its place.
glm::vec3 CompanionAI::FollowGoal(glm::vec3 pos, glm::vec3 place, glm::vec3 eye,
                                  glm::vec3 viewForward, bool& aside) {
    aside = false;
    const glm::vec3 toBody = pos + glm::vec3(0, BODY_CENTRE, 0) - eye;
    const float len = glm::length(toBody), viewLen = glm::length(viewForward);
    // Without a length there is no angle, and the division below would be by zero.
    if (len < 1e-4f || viewLen < 1e-4f) return place;
    const float cosAngle = glm::dot(toBody, viewForward) / (len * viewLen);
    // The cosine falls as the angle grows, so a smaller value means outside the cone.
    if (cosAngle < std::cos(glm::radians(CLEAR_VIEW_DEGREES))) return place;
    // Sideways across the view, toward the side its place is on.
    glm::vec3 side(viewForward.z, 0, -viewForward.x);
    if (glm::length(side) < 1e-4f) side = glm::vec3(1, 0, 0);  // looking straight down or up
    side = glm::normalize(side);
    if (glm::dot(place - eye, side) < 0) side = -side;
    aside = true;
    // The goal is measured from where it stands now, so it keeps moving ahead of it until the
    // companion has left the cone.
    return pos + side * STEP_ASIDE_REACH;
}

// Chooses between standing at its place, being put down near the player and walking a step, in
// that order.
void CompanionAI::Follow() {
    GameObject* p = player.get();
    if (!p) {
        StepTowardPlayer();
        return;
    }
    SetHands(0);
    const glm::vec3 pos = transform().position();
    const Transform& body = p->transform();
    const glm::vec3 place = FollowPlace(body.position(), body.forward());
    const Camera* camera = FindMainCamera(scene());
    // Without a main camera the player's body stands in for the view.
    const Transform& view = camera ? camera->gameObject().transform() : body;
    bool aside = false;
    const glm::vec3 goal = FollowGoal(pos, place, view.position(), view.forward(), aside);
    const glm::vec2 offset(place.x - pos.x, place.z - pos.z);
    // Under its place at the foot of a cliff it is not there.
    if (!aside && glm::length(offset) <= FOLLOW_REACHED && std::abs(place.y - pos.y) < CLIFF) {
        // At its place: no stuck test, it is meant to stand.
        stuckTestSeconds = 0;
        // A point one step ahead in the player's direction, so turning to it makes both look the
        // same way.
        walkGoal = pos + glm::vec3(body.forward().x, 0, body.forward().z);
        if (turn_.Due(TURN_SECONDS, FrameSeconds(engine()))) transform().LookAt(walkGoal);
        return;
    }
    // LeftBehind also keeps the stall count, so it must be asked on every walking frame. If no
    // ground is found the companion simply walks on.
    if (LeftBehind(glm::distance(body.position(), pos), place, pos) && PlaceNearPlayer()) return;
    stuckTestSeconds += FrameSeconds(engine());
    const float speed = aside                                     ? STEP_ASIDE_SPEED
                        : glm::length(offset) > CATCH_UP_DISTANCE ? RUN_SPEED
                                                                  : WALK_SPEED;
    WalkStep(goal, TURN_SECONDS, speed);
}

bool CompanionAI::LeftBehind(float fromPlayer, glm::vec3 place, glm::vec3 pos) {
    if (fromPlayer > PLACE_DISTANCE) return true;
    // In 3D: at the foot of a cliff under its place it is not there either.
    // A place that moved (the player walks on) starts the count again.
    const float d = glm::distance(pos, place);
    // With closest_ at 10, coming to 9.5 lets the count run on and coming to 8.9 restarts it.
    // Small gains against a wall therefore do not hide a stall.
    if (d <= STALL_FROM || d < closest_ - CLOSER_BY ||
        glm::distance(place, stallPlace_) > CLOSER_BY) {
        closest_ = d;
        stallPlace_ = place;
        stallSeconds_ = 0;
        return false;
    }
    // The count is not reset on reaching the limit, so a failed placement is tried again on the
    // next frame.
    stallSeconds_ += FrameSeconds(engine());
    return stallSeconds_ >= STALL_SECONDS;
}

// Tries eight spots 45 degrees apart by turning the facing handed to FollowPlace, and returns the
// first that has ground to stand on, in scene coordinates.
std::optional<glm::vec3> CompanionAI::GroundNearPlayer() const {
    const GameObject* p = player.get();
    const Map* map = scene().FindObjectOfType<Map>();
    if (!p || !map) return std::nullopt;
    const WorldGenerator* streamer = scene().FindObjectOfType<WorldGenerator>();
    const Transform& body = p->transform();
    const glm::vec3 at = body.position();
    // Its follow place first, then round the player.
    constexpr int TRIES = 8;
    constexpr int ABOVE = 2, BELOW = 6;  // ground looked for around the player's feet
    glm::vec3 f(body.forward().x, 0, body.forward().z);
    f = glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec3(0, 0, 1);
    for (int i = 0; i < TRIES; ++i) {
        const float turn = glm::two_pi<float>() * float(i) / TRIES;
        const glm::vec3 dir(f.x * std::cos(turn) - f.z * std::sin(turn), 0,
                            f.x * std::sin(turn) + f.z * std::cos(turn));
        const glm::vec3 spot = FollowPlace(at, dir);
        // Cells in the world's numbers: the scene's origin plus the local cell.
        const glm::ivec3 o = scene().origin();
        const int x = o.x + int(std::lround(spot.x)), z = o.z + int(std::lround(spot.z));
        // A column that is not ready has no dependable blocks yet, so the next direction is tried.
        if (streamer && !streamer->IsColumnReady(ChunkOf(x), ChunkOf(z))) continue;
        const int feet = o.y + int(std::lround(at.y));
        // Searches from the top down, so the highest fitting block wins. It needs two blocks
        // without solids above it, the lower of them not fluid, and the result is its top face,
        // half a block above its centre.
        for (int y = feet + ABOVE; y >= std::max(feet - BELOW, Map::FLOOR_Y); --y)
            if (map->GetBlock(x, y, z).IsSolid() && !map->GetBlock(x, y + 1, z).IsSolid() &&
                !map->GetBlock(x, y + 2, z).IsSolid() && !map->GetBlock(x, y + 1, z).IsFluid())
                return scene().LocalCell(x, y, z) + glm::vec3(0.0f, 0.5f, 0.0f);
    }
    return std::nullopt;
}

bool CompanionAI::PlaceNearPlayer() {
    const std::optional<glm::vec3> spot = GroundNearPlayer();
    if (!spot) return false;
    transform().SetPosition(*spot);
    // The stuck test and stall count start afresh at the new spot; compared with the old cell, the
    // move would look like walking.
    pos_x = Trunc(spot->x);
    pos_z = Trunc(spot->z);
    stuckTestSeconds = 0;
    closest_ = 0;
    stallSeconds_ = 0;
    ++placements_;
    engine().audio.Play(Sound::Evolution);
    StartCoroutine(ArrivalRoutine());
    return true;
}

// Borrows the level-up glow for a short moment.
Routine CompanionAI::ArrivalRoutine() {
    if (Shown(level_up.get())) co_return;  // a level-up glow already shows
    Show(level_up.get(), true);
    co_await WaitForSeconds{ARRIVAL_SECONDS};
    Show(level_up.get(), false);
}

void CompanionAI::Recall() {
    // Stored at once, because the periodic save may be a fraction of a second behind and this
    // object is about to go.
    engine().keys.SetInt(ExpKeyName(), int(game().companion_experience));
    if (GameObject* enemy = currentEnemy.get())
        if (AnimalAI* ai = enemy->GetComponent<AnimalAI>()) ai->Disengage();
    currentEnemy.reset();
    game().companion_fighting = false;
    game().nearEnemy = false;
    if (game().companion_object.get() == &gameObject()) game().companion_object.reset();
    scene().Destroy(gameObject());
}

// FinishStep runs even without a player, so the afterJump pause and the stuck timer still move on.
void CompanionAI::StepTowardPlayer() {
    stuckTestSeconds += FrameSeconds(engine());
    SetHands(0);
    if (GameObject* p = player.get())
        WalkStep(p->transform().position(), TURN_SECONDS);
    else
        FinishStep();
}

void CompanionAI::StepTowardTarget() {
    stuckTestSeconds += FrameSeconds(engine());
    if (GameObject* t = currentEnemy.get())
        WalkStep(t->transform().position(), CHASE_TURN_SECONDS);
    else
        FinishStep();
}

void CompanionAI::WalkStep(const glm::vec3& goal, float turnEvery, float speed) {
    Engine& e = engine();
    glm::vec3 pos = transform().position();
    walkGoal = glm::vec3(goal.x, pos.y, goal.z);
    if (turn_.Due(turnEvery, FrameSeconds(e))) transform().LookAt(walkGoal);
    // After a hop is asked for, one step is skipped; FinishStep then clears the flag, so walking
    // resumes on the next. Height is left unchanged here.
    if (!afterJump)
        transform().SetPosition(MoveTowards(pos, walkGoal, speed * float(e.time.deltaTime)));
    FinishStep();
}

void CompanionAI::FinishStep() {
    afterJump = false;
    // The tolerance accepts a sum of frame times that rounding left just short of the interval.
    if (stuckTestSeconds + Every::TOLERANCE < STUCK_TEST_SECONDS) return;
    glm::vec3 pos = transform().position();
    // Either coordinate keeping its whole number since the last test is enough to ask for a hop.
    if (Trunc(pos.x) == pos_x || Trunc(pos.z) == pos_z) {
        jumpPressedTime = float(engine().time.time) + 0.3f;
        afterJump = true;
    } else {
        jumpPressedTime = -100;
    }
    pos_x = Trunc(pos.x);
    pos_z = Trunc(pos.z);
    // Carries the excess over, so 1.02 leaves 0.02; the max covers a test let through slightly
    // early by the tolerance.
    stuckTestSeconds = std::max(stuckTestSeconds - STUCK_TEST_SECONDS, 0.0f);
}

// Each round is a wind-up of WIND_UP seconds, a strike and a pause of AFTER_STRIKE, 1.5 seconds
// together. It repeats until the target is gone or Update stops it.
Routine CompanionAI::AttackRoutine() {
    for (;;) {
        GameObject* target = currentEnemy.get();
        if (!target) {
            attacking = false;
            co_return;
        }
        attacking = true;
        if (IsSpellKind()) {
            Show(drizzopMist.get(), true);
            Show(spellObject.get(), true);
        }
        SetHands(1);
        if (IsAimingKind() && spellObject) {
            glm::vec3 tp = target->transform().position();
            spellObject->transform().LookAt({tp.x, tp.y + 1, tp.z});
        }
        co_await WaitForSeconds{WIND_UP};

        SetHands(0);
        if (IsSpellKind()) {
            Show(spellObject.get(), false);
            Show(drizzopMist.get(), false);
        }
        // The target is looked up again because it may have vanished during the wind-up. A level
        // of 0 is left out as it would divide by zero. In whole numbers, a roll of 7 at level 3
        // against level 4 takes 21 / 4 = 5, and a result of 0 still takes 1.
        if (GameObject* t = currentEnemy.get())
            if (auto* ai = t->GetComponent<AnimalAI>(); ai && ai->random_lvl != 0) {
                // Every strike tells, whatever the levels.
                ai->HP -=
                    std::max(1, (engine().random.Range(2, 15) * game().level) / ai->random_lvl);
                engine().audio.Play(Sound::Hit);
            }
        co_await WaitForSeconds{AFTER_STRIKE};
    }
}

// Glows for a second, then a kind with a next form is replaced by it at level 3 or 6; otherwise
// the glow lasts four seconds more.
Routine CompanionAI::LevelUpRoutine() {
    Show(level_up.get(), true);
    co_await WaitForSeconds{1};
    if (evolve && (game().level == 3 || game().level == 6)) {
        engine().audio.Play(Sound::Evolution);
        scene().Instantiate(*evolve, transform().position(), glm::quat(1, 0, 0, 0));
        scene().Destroy(gameObject());
        Show(level_up.get(), false);
        co_return;
    }
    co_await WaitForSeconds{4};
    Show(level_up.get(), false);
}

// Shifts the remembered scene positions along with the origin. Left alone, the stuck test and the
// stall count would see movement that never happened. The cell numbers stay exact only for shifts
// by whole blocks.
void CompanionAI::OnOriginMoved(const glm::vec3& by) {
    walkGoal -= by;
    stallPlace_ -= by;
    pos_x -= int(by.x);
    pos_z -= int(by.z);
}
