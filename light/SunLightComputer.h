#pragma once
#include <cstdint>
#include <vector>

#include "world/BlockData.h"
#include "world/Vector3i.h"

class Map;

// Sun rays per column and the repair of sun light after one cell changed.
// Cells at or above a column's sun height are in direct sun; below it sun
// light only spreads, by the block-light rule.
class SunLightComputer {
public:
    static constexpr uint8_t MIN_LIGHT = 1;
    static constexpr uint8_t MAX_LIGHT = 15;
    static constexpr uint8_t STEP_LIGHT = 1;

    // Sun height of column (x, z): one above its highest block.
    static void ComputeRayAtPosition(Map& map, int x, int z);
    // The cell at `pos` now holds what the map stores; `before` is what it held.
    static void RecomputeLightAtPosition(Map& map, Vector3i pos, BlockData before);
};
