#pragma once
#include <cstdint>
#include <vector>

#include "world/Vector3i.h"

class Map;

// Keeps block light up to date after one cell changed: takes back the light
// that can no longer arrive, then spreads from the new state. Breadth-first
// over a plain list; the raise-only store write is the visited test.
class LightComputer {
public:
    static constexpr uint8_t MIN_LIGHT = 1;
    static constexpr uint8_t MAX_LIGHT = 15;
    static constexpr uint8_t STEP_LIGHT = 1;

    static void RecomputeLightAtPosition(Map& map, Vector3i pos);

private:
    static void Scatter(Map& map, Vector3i pos);
    static void Scatter(Map& map, std::vector<Vector3i>& list);
    static void RemoveLight(Map& map, Vector3i pos);
    static void RemoveLight(Map& map, std::vector<Vector3i>& list);

    // The work list of Scatter(pos) and RemoveLight(pos), reused across passes
    // (cleared at the start of a pass), so the passes are not reentrant.
    static std::vector<Vector3i> list;
};
