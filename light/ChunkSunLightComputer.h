#pragma once
#include <cstdint>
#include <vector>

#include "world/Vector3i.h"

class ColumnMap;
class Map;
class SunLightMap;

// First sun light of a freshly generated chunk column. Spreading passes on
// only from columns the streamer has taken on; cells of other columns can be
// lit but wait for their own column's turn to pass light on.
class ChunkSunLightComputer {
public:
    static constexpr uint8_t MIN_LIGHT = 1;
    static constexpr uint8_t MAX_LIGHT = 15;
    static constexpr uint8_t STEP_LIGHT = 1;

    // Sun rays of the chunk column's 16x16 columns and a one-column border.
    static void ComputeRays(Map& map, int cx, int cz);
    static void Scatter(Map& map, ColumnMap& columnMap, int cx, int cz);

private:
    static void Scatter(Map& map, ColumnMap& columnMap, std::vector<Vector3i>& list);
    // Highest sun height of the column and its four side neighbours.
    static int ComputeMaxY(const SunLightMap& lightmap, int x, int z);

    static std::vector<Vector3i> list;
};
