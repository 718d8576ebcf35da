#pragma once
#include <nlohmann/json.hpp>

class Scene;
struct WorldKeeping;

// The report's "world_store": whether this world is kept, in which file, how
// many columns and bytes are stored, and the world's seed (null outside a
// game). Null when the run keeps no world at all.
void AddWorldStoreReport(Scene& scene, const WorldKeeping* keeping, nlohmann::json& report);
