#pragma once
#include <nlohmann/json.hpp>

class Scene;

// Adds "creatures" to a report: the companion, every wild creature, the
// thrown balls and the pickups lying about, the counters (balls, energy) and
// the last press of the battle ray, so scripted runs can check the creature
// game from outside. Null in a scene without the creature game.
void AddCreatureReport(const Scene& scene, nlohmann::json& report);
