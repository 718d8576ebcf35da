#pragma once
#include <nlohmann/json.hpp>

class Scene;

// The report's "streaming" section: how the world kept up with the player.
void AddStreamingReport(const Scene& scene, nlohmann::json& report);
