#pragma once
#include <string_view>

#include <glm/glm.hpp>

#include "creatures/GameSession.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class Map;

// On the player: the energy counter and the battle ray that picks the
// companion's target; tells the companion whether it is near the player.
class BattleRay : public Component {
public:
    // This game's companion, fight, energy and balls.
    GameSession& game() const { return game_(*this); }
    static constexpr int MAX_ENERGY = 5;
    static constexpr float ENERGY_SECONDS = 75;
    static constexpr float RAY_LENGTH = 200;
    static constexpr float MESSAGE_SECONDS = 1.8f;

    // What a press of the battle ray did, so the HUD can show it.
    enum class RayOutcome {
        Targeted,      // a wild creature is the companion's target now
        NoCompanion,   // nobody to send: none is fielded
        NoEnergy,      // the energy message shows instead
        Fighting,      // the companion is already in melee
        Missed,        // nothing in range, or terrain in the way
        OwnCompanion,  // the ray met the companion itself
    };
    struct RayShot {
        RayOutcome outcome = RayOutcome::Missed;
        glm::vec3 from{0.0f}, to{0.0f};  // the beam: origin to hit or to the ray's end
        Ref<GameObject> target;          // the creature picked, when Targeted
        double time = 0;                 // game time of the press
        int count = 0;                   // presses so far; 0 before the first
    };
    // The one-line reason shown for a press that did nothing; empty when it
    // did something or the energy message covers it.
    static std::string_view RayMessage(RayOutcome outcome);

    Ref<GameObject> ray_orig;  // scene data: the ray starts here, along its forward
    float time_respawn_energy = -100;
    Ref<GameObject> text_energy;  // the out-of-energy message
    float messageTimeLeft = 0;
    Ref<Map> map;              // the ray stops at its blocks
    Ref<GameObject> text_ray;  // scene data: the line saying why a press did nothing
    float rayMessageTimeLeft = 0;
    RayShot lastShot;

    void Start() override;
    void Update() override;
    void OnOriginMoved(const glm::vec3& by) override {
        lastShot.from -= by;
        lastShot.to -= by;
    }
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The battle ray on its own: what a press with energy left does.
    RayOutcome CastBattleRay();

private:
    void Record(RayOutcome outcome, glm::vec3 from, glm::vec3 to, GameObject* target);
    int battlesStarted_ = 0;  // targets sent in this game
    GameSession::Link game_;
};
