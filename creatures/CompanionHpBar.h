#pragma once
#include <string_view>

#include "creatures/GameSession.h"
#include "engine/Component.h"
#include "engine/Ref.h"

// The companion's hit points in the HUD while it fights: a bar beside the
// Bag button, with the figure on it. Sits on an always-active object and
// shows or hides its `bar` child.
class CompanionHpBar : public Component {
public:
    // This game's companion, fight, energy and balls.
    GameSession& game() const { return game_(*this); }
    // Scene data.
    Ref<GameObject> bar;    // shown while the companion fights
    Ref<GameObject> fill;   // its UiRect's right anchor follows the hit points
    Ref<GameObject> label;  // a UiText: "HP 57"

    void Update() override;

    // Puts `hp` (0..full) on a bar: the fill's length and the label's "<prefix>57".
    static void ShowHitPoints(GameObject* fill, GameObject* label, int hp, std::string_view prefix);

private:
    int shownHp_ = -1;  // the figure on the bar; none yet
    GameSession::Link game_;
};
