#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

class Map;
class Scene;

// A hash over every stored cell of every chunk and both light stores (sun
// heights, spread sun light, block light), positions included. Same seed,
// same block set: same hash.
uint64_t WorldHash(const Map& map);

// Adds the streamer's figures to a report: "world", "world_hash" and the CPU
// time of generation, lighting and meshing under "timing". A scene without a
// world streamer gets "world": null.
void AddWorldReport(Scene& scene, nlohmann::json& report);
