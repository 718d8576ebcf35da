#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

// The companion's hit points in the HUD while it fights: a bar beside the
// Bag button, with the figure on it. Sits on an always-active object and
// shows or hides its `bar` child.
class CompanionHpBar : public Component {
public:
    // Scene data.
    Ref<GameObject> bar;    // shown while the companion fights
    Ref<GameObject> fill;   // its UiRect's right anchor follows the hit points
    Ref<GameObject> label;  // a UiText: "HP 57"

    void Update() override;

private:
    int shownHp_ = -1;  // the figure on the bar; none yet
};
