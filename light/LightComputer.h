#pragma once
#include <cstdint>
#include <vector>

#include "light/LightSpread.h"
#include "world/BlockData.h"
#include "world/Vector3i.h"

class Map;

// Keeps block light up to date after one cell changed: takes back the light
// that may no longer arrive, then spreads from the new state (light/LightSpread.h).
class LightComputer {
public:
    static constexpr uint8_t MIN_LIGHT = 1;
    static constexpr uint8_t MAX_LIGHT = 15;
    static constexpr uint8_t STEP_LIGHT = 1;

    // The cell at `pos` now holds what the map stores; `before` is what it held.
    static void RecomputeLightAtPosition(Map& map, Vector3i pos, BlockData before);
    // Takes back the light of `dark` (cells with the light they had), gives
    // emitters among them their light back and spreads again from the border
    // and from `spread`. Both lists are used up.
    static void Relight(Map& map, std::vector<DarkCell>& dark, std::vector<Vector3i>& spread,
                        LightDirtyMarker& marker);

    // Whether a change of a cell from `before` to `after` can only add light:
    // it lets at least as much in, emits at least as much and dims what
    // passes it no more.
    static bool OnlyAddsLight(BlockData before, BlockData after, bool countEmit = true);
};
