#pragma once
#include <array>

#include <glm/glm.hpp>

#include "creatures/Every.h"
#include "creatures/GameSession.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class Animator;
class CharacterMotor;
class RestPose;
class CreatureSpawner;
class UiText;
class Visible;

// A wild creature: wanders while on screen, stands off screen, and once the
// companion has come for it fights until one side runs out of hit points.
class AnimalAI : public Component {
public:
    static constexpr bool FOUND_BY_TYPE = true;  // counted every second among the chunks
    // This game's companion, fight, energy and balls.
    GameSession& game() const { return game_(*this); }
    static constexpr float FALL_OUT_Y = 45;
    static constexpr float WANDER_SPEED = 2;  // blocks per second, also chasing
    static constexpr float WANDER_RANGE = 30;
    static constexpr float WANDER_SECONDS = 3;
    static constexpr double WIND_UP = 2;
    static constexpr double AFTER_STRIKE = 0.5;
    // Intervals in game seconds, the same at any frame rate.
    static constexpr float VISIBILITY_SECONDS = 1.0f / 6;  // on-screen state refreshed
    static constexpr float BAR_SECONDS = 0.5f;             // bar refreshed and turned to the player
    static constexpr float TURN_SECONDS = 1.0f / 6;        // turns toward its wander goal
    static constexpr float CHASE_TURN_SECONDS = 2.0f / 3;  // turns toward the companion it chases
    static constexpr float STUCK_TEST_SECONDS = 1;         // wandering: hops if it did not get on

    // Scene data.
    Ref<GameObject> aero_spell;
    Ref<GameObject> animatedBody;  // carries the body animator, optional
    Ref<GameObject> barHP, bar;
    Ref<GameObject> text_lvl;  // its UiText shows the level
    Ref<GameObject> bodyRoot;
    std::array<Ref<GameObject>, 4> gasPuffs;
    Ref<GameObject> waterblueFin;  // optional second animator

    bool fighting = false;
    float rand_pos_x = 0, rand_pos_z = 0;
    glm::vec3 wanderGoal{0.0f};
    glm::vec3 wanderLookAt{0.0f};
    CharacterMotor* motor = nullptr;
    float jumpPressedTime = -100;
    float stuckTestSeconds = 0;  // wandering since the last stuck test
    float wanderSeconds = 0;     // game time spent wandering, for the report
    int pos_x = 0, pos_z = 0;
    bool afterJump = false;
    float wanderTimeLeft = 1;
    int HP = FULL_HIT_POINTS;
    Animator* anim = nullptr;
    bool attacking = false;
    int random_lvl = 1;  // written by the spawner
    Ref<GameObject> player;
    RestPose* restPose = nullptr;
    Animator* waterblueFinAnimator = nullptr;
    Ref<CreatureSpawner> respawner;
    Visible* visibility = nullptr;
    bool visible = false;

    void Start() override;
    void Update() override;
    void OnOriginMoved(const glm::vec3& by) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    Routine AttackRoutine();
    void Disengage();
    // Its level, and the label over it.
    void SetLevel(int level);

private:
    void Wander();
    void Melee();
    void Chase();
    void StopAttack();
    void ShowGasPuffs(bool shown);
    bool HasBodyAnimator() const;  // every wild kind but the flying-spell ones
    bool FliesSpell() const;
    bool IsPukich() const;
    bool IsTargetedBy(const Collider& other) const;
    void Replace();

    RoutineHandle attack_;
    bool gone_ = false;
    int hopTakeOffs_ = 0;  // the motor's take-offs when the last hop was pressed
    creature::Every visibilityCheck_, barRefresh_, turn_, chaseTurn_;
    GameSession::Link game_;
};
