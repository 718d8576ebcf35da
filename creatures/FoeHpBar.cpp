/*
 * Follows the companion to its enemy every frame and shows that creature's hit points, redrawing
 * fill and label only when the clamped figure changes.
 */
#include "creatures/FoeHpBar.h"

#include <algorithm>
#include <string>

#include "creatures/AnimalAI.h"
#include "creatures/CompanionAI.h"
#include "creatures/CompanionHpBar.h"
#include "creatures/CreatureMath.h"
#include "creatures/GameState.h"

using namespace creature;

void FoeHpBar::Update() {
    const GameObject* companion = game().companion_object.get();
    const CompanionAI* ai = companion ? companion->GetComponent<CompanionAI>() : nullptr;
    const GameObject* enemy = ai ? ai->GetEnemy() : nullptr;
    const AnimalAI* foe = enemy ? enemy->GetComponent<AnimalAI>() : nullptr;
    const bool fighting = foe && game().companion_fighting;
    Show(bar.get(), fighting);
    if (!fighting) {
        // The clamp below never yields -1, so the next fight redraws even if its foe starts at the
        // same hit points.
        shownHp_ = -1;
        return;
    }
    const int hp = std::clamp(foe->HP, 0, FULL_HIT_POINTS);
    if (hp == shownHp_) return;
    shownHp_ = hp;
    CompanionHpBar::ShowHitPoints(fill.get(), label.get(), hp, "Foe HP ");
}
