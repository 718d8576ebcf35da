#include "creatures/CompanionHpBar.h"

#include <algorithm>
#include <string>

#include "creatures/CreatureMath.h"
#include "creatures/GameState.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"

using namespace creature;

void CompanionHpBar::Update() {
    const bool fighting =
        BattleRayShared::companion_object && CompanionAIShared::companion_fighting;
    Show(bar.get(), fighting);
    if (!fighting) return;
    const int hp = std::clamp(CompanionAIShared::companion_hp, 0, FULL_HIT_POINTS);
    if (hp == shownHp_) return;
    shownHp_ = hp;
    if (GameObject* f = fill.get())
        if (auto* rect = f->GetComponent<UiRect>()) rect->anchorMax.x = float(hp) / FULL_HIT_POINTS;
    if (GameObject* l = label.get())
        if (auto* text = l->GetComponent<UiText>()) text->text = "HP " + std::to_string(hp);
}
