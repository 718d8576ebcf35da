/*
 * Shows the companion's hit points while it exists and fights, and hides the bar otherwise. Fill
 * and label are rewritten only when the clamped figure changes.
 */
#include "creatures/CompanionHpBar.h"

#include <algorithm>
#include <string>

#include "creatures/CreatureMath.h"
#include "creatures/GameState.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"

using namespace creature;

void CompanionHpBar::Update() {
    const bool fighting = game().companion_object && game().companion_fighting;
    Show(bar.get(), fighting);
    if (!fighting) return;
    const int hp = std::clamp(game().companion_hp, 0, FULL_HIT_POINTS);
    if (hp == shownHp_) return;
    shownHp_ = hp;
    ShowHitPoints(fill.get(), label.get(), hp, "HP ");
}

// Either object may be null or lack its component, and that part is then skipped. A `hp` of half
// the full value puts the anchor at 0.5.
void CompanionHpBar::ShowHitPoints(GameObject* fill, GameObject* label, int hp,
                                   std::string_view prefix) {
    if (fill)
        if (auto* rect = fill->GetComponent<UiRect>())
            rect->anchorMax.x = float(hp) / FULL_HIT_POINTS;
    if (label)
        if (auto* text = label->GetComponent<UiText>())
            text->text = std::string(prefix) + std::to_string(hp);
}
