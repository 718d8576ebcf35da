#pragma once
#include "creatures/GameSession.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class GameObject;

// The wild creature's hit points while the companion fights it, beside the
// companion's own bar, so a battle at the screen's edge still shows both sides.
class FoeHpBar : public Component {
public:
    // This game's companion, fight, energy and balls.
    GameSession& game() const { return game_(*this); }
    // Scene data.
    Ref<GameObject> bar;    // shown while the companion fights
    Ref<GameObject> fill;   // its UiRect's right anchor follows the hit points
    Ref<GameObject> label;  // a UiText: "Foe HP 57"

    void Update() override;

private:
    int shownHp_ = -1;  // the figure on the bar; none yet
    GameSession::Link game_;
};
