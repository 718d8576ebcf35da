#pragma once
#include <nlohmann/json.hpp>

class Scene;

// Adds "player" to a report: the feet position, whether the player stands
// and swims, the block it would place, and its odometer (lowest feet height
// and horizontal distance walked). Null in a scene without a player.
void AddPlayerReport(const Scene& scene, nlohmann::json& report);
