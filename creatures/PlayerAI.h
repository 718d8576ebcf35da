#pragma once
#include "creatures/GameState.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class Map;

// On the player: the energy counter and the battle ray that picks the
// companion's target; tells the companion whether it is near the player.
class PlayerAI : public Component, public PlayerAIShared {
public:
    static constexpr int MAX_ENERGY = 5;
    static constexpr float ENERGY_SECONDS = 75;
    static constexpr float RAY_LENGTH = 200;
    static constexpr float MESSAGE_SECONDS = 1.8f;

    Ref<GameObject> ray_orig;  // scene data: the ray starts here, along its forward
    float time_respawn_energy = -100;
    Ref<GameObject> text_energy;  // the out-of-energy message
    float messageTimeLeft = 0;
    Ref<Map> map;  // the ray stops at its blocks

    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The battle ray on its own: what a press with energy left does.
    void CastBattleRay();
};
