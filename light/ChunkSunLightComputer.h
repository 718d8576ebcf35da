#pragma once
#include <cstdint>
#include <vector>

#include "world/Vector3i.h"

class ColumnMap;
class Map;
class SunLightMap;
struct LightExtent;

// First light of a freshly generated chunk column. Sun light spreads on only
// from columns the streamer has taken on; cells of other columns can be lit
// but wait for their own column's turn to pass light on.
class ChunkSunLightComputer {
public:
    static constexpr uint8_t MIN_LIGHT = 1;
    static constexpr uint8_t MAX_LIGHT = 15;
    static constexpr uint8_t STEP_LIGHT = 1;

    // Sun rays of the chunk column's 16x16 columns and a one-column border.
    static void ComputeRays(Map& map, int cx, int cz);
    // Sun light and block light of the column, after its rays: light that
    // reached its cells before it was generated is taken back, then its sun,
    // the light of older neighbours across its edges and its emitters spread.
    // `extent`, if given, grows by every cell written.
    static void Scatter(Map& map, ColumnMap& columnMap, int cx, int cz,
                        LightExtent* extent = nullptr);

private:
    static void ScatterSun(Map& map, ColumnMap& columnMap, int cx, int cz, LightExtent* extent);
    static void ScatterBlockLight(Map& map, int cx, int cz, LightExtent* extent);
    // Highest sun height of the column and its four side neighbours.
    static int ComputeMaxY(const SunLightMap& lightmap, int x, int z);
};
