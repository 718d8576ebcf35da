#pragma once
#include <limits>
#include <optional>

#include <glm/glm.hpp>

#include "creatures/Every.h"
#include "creatures/GameSession.h"
#include "creatures/SavedGameKey.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

class Animator;
class CharacterMotor;

// The player's companion: follows the player, walks to the target the
// battle ray picked and fights it, levels up and evolves into its next form.
class CompanionAI : public Component {
public:
    // This game's companion, fight, energy and balls.
    GameSession& game() const { return game_(*this); }
    static constexpr int MAX_LEVEL = SavedRange::MAX_LEVEL;
    static constexpr float WALK_SPEED = 3;
    static constexpr double WIND_UP = 1;
    static constexpr double AFTER_STRIKE = 0.5;
    // Intervals in game seconds, the same at any frame rate.
    static constexpr float HEAL_SECONDS = 7.5f;  // out of a fight, heals HEAL_STEP this often
    static constexpr int HEAL_STEP = 10;
    static constexpr float SAVE_SECONDS = 1.0f / 3;    // experience checked and stored
    static constexpr float BAR_SECONDS = 1.0f / 6;     // bars refreshed
    static constexpr float TURN_SECONDS = 1.0f / 3;    // turns toward its goal
    static constexpr float CHASE_TURN_SECONDS = 0.5f;  // turns toward a target it walks to
    static constexpr float STUCK_TEST_SECONDS = 1;     // walking: hops if it did not get on
    // Following: a place beside the player and a little ahead, off the line
    // of sight, reached at walking speed; standing there it turns the way the
    // player looks. Inside the cone around the view's centre it steps aside
    // first, faster, so it never hides what the player aims at.
    static constexpr float FOLLOW_SIDE = 2.5f;
    static constexpr float FOLLOW_AHEAD = 0.75f;
    static constexpr float FOLLOW_REACHED = 0.3f;
    static constexpr float CLEAR_VIEW_DEGREES = 22;
    static constexpr float STEP_ASIDE_SPEED = 6;
    static constexpr float STEP_ASIDE_REACH = 2;
    static constexpr float BODY_CENTRE = 0.5f;  // above its feet
    // Keeping up: farther than CATCH_UP_DISTANCE from its place it runs;
    // farther than PLACE_DISTANCE from the player, or for STALL_SECONDS no
    // closer by CLOSER_BY to a place that stays put while more than
    // STALL_FROM from it, it is put down beside the player on built ground.
    static constexpr float CATCH_UP_DISTANCE = 6;
    static constexpr float RUN_SPEED = 9;
    static constexpr float PLACE_DISTANCE = 24;
    static constexpr float STALL_SECONDS = 5;
    static constexpr float CLOSER_BY = 1;
    static constexpr float STALL_FROM = 2;
    // At its place only this near the player's height (which stands about a
    // block above its feet): a dip is not a cliff.
    static constexpr float CLIFF = 3;
    static constexpr float ARRIVAL_SECONDS = 0.5f;  // the glow shown where it is put down

    // The follow place for a player at `playerPos` facing `playerForward`.
    static glm::vec3 FollowPlace(glm::vec3 playerPos, glm::vec3 playerForward);
    // Where a companion at `pos` walks next toward `place`, seen from `eye`
    // looking along `viewForward`; `aside` tells whether it is stepping out of view.
    static glm::vec3 FollowGoal(glm::vec3 pos, glm::vec3 place, glm::vec3 eye,
                                glm::vec3 viewForward, bool& aside);

    // Scene data.
    std::optional<Template> evolve;  // next form; none for a kind's last form
    Ref<GameObject> level_up;
    Ref<GameObject> spellObject;
    Ref<GameObject> handsModel;
    Ref<GameObject> drizzopMist;
    Ref<GameObject> bar, barHP, bar_exp, bar_exp1;

    Animator* handsAnimator = nullptr;
    Ref<GameObject> player;
    glm::vec3 walkGoal{0.0f};
    float stuckTestSeconds = 0;  // walking since the last stuck test
    int pos_x = 0, pos_z = 0;
    float jumpPressedTime = -100;
    CharacterMotor* motor = nullptr;
    bool afterJump = false;
    Ref<GameObject> currentEnemy;
    bool attacking = false;

    void Start() override;
    void Update() override;
    void OnOriginMoved(const glm::vec3& by) override;
    void OnTriggerEnter(Collider& other) override;

    // Leaves the world (the bag fields another kind): experience kept, a
    // wild creature fighting it let go.
    void Recall();
    // Puts it down beside the player on built ground; false where there is
    // none (it stays where it is).
    bool PlaceNearPlayer();
    int placements() const { return placements_; }

    void SetEnemy(GameObject* enemy);
    GameObject* GetEnemy() const { return currentEnemy.get(); }
    void StepTowardPlayer();
    void StepTowardTarget();
    Routine LevelUpRoutine();
    Routine AttackRoutine();

    bool IsSpellKind() const;
    bool IsHandKind() const;
    bool IsAimingKind() const;
    int levelUps() const { return levelUps_; }

private:
    std::string LevelKeyName() const { return LevelKey(gameObject().tag()); }
    std::string ExpKeyName() const { return ExperienceKey(gameObject().tag()); }
    void WalkStep(const glm::vec3& goal, float turnEvery, float speed = WALK_SPEED);
    void Follow();
    void HideSpell();
    void SetHands(int v);
    void FinishStep();  // the end of a walking step: stuck test
    // Whether it fell too far behind to walk; counts the time it came no closer.
    bool LeftBehind(float fromPlayer, glm::vec3 place, glm::vec3 pos);
    std::optional<glm::vec3> GroundNearPlayer() const;
    Routine ArrivalRoutine();

    RoutineHandle attack_;
    bool dead_ = false;
    creature::Every heal_, save_, barRefresh_, turn_;
    int levelUps_ = 0;
    int placements_ = 0;
    float closest_ = std::numeric_limits<float>::max();  // nearest since it last came closer
    glm::vec3 stallPlace_{0.0f};                         // its place when the count started
    float stallSeconds_ = 0;                             // following without coming closer
    GameSession::Link game_;
};
