#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/Scene.h"
#include "scenes/BoxModel.h"

// Templates of the creature game, built in code: wild creatures, the
// companion forms, the ball pickup and the thrown ball. Models are boxes in
// per-kind colours.

// A wild creature of the kind `tag`: tag, motor, AnimalAI, body collider for
// the battle ray, trigger area for melee, hit-point bar with its level.
Template WildCreatureTemplate(std::string_view tag);
// The spawner's slots: every wild kind at its respawn slot, and a second
// copy of the same kind in the odd slot after it.
std::array<Template, 14> WildSlotTemplates();

// Companion forms: 0 base, 1 evolved; Flarnet has 1 Flarnox and 2 its final
// form. Every form but the last carries the next as its evolve template.
int CompanionFormCount(std::string_view tag);
Template CompanionTemplate(std::string_view tag, int form);
// The boxes of a companion form's body (in model units, before its scale),
// for pictures of the kind outside the world.
std::vector<BoxPart> CompanionModelBoxes(std::string_view tag, int form);

Template BallPickupTemplate();
Template ThrownBallTemplate();
