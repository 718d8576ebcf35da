#include "light/ChunkSunLightComputer.h"

#include <algorithm>

#include "light/LightSpread.h"
#include "light/SunLightComputer.h"
#include "world/ColumnMap.h"
#include "world/Map.h"

std::vector<Vector3i> ChunkSunLightComputer::list;

void ChunkSunLightComputer::ComputeRays(Map& map, int cx, int cz) {
    for (int z = cz * 16 - 1; z <= cz * 16 + 16; ++z)
        for (int x = cx * 16 - 1; x <= cx * 16 + 16; ++x)
            SunLightComputer::ComputeRayAtPosition(map, x, z);
}

int ChunkSunLightComputer::ComputeMaxY(const SunLightMap& lightmap, int x, int z) {
    return std::max({lightmap.GetSunHeight(x, z), lightmap.GetSunHeight(x - 1, z),
                     lightmap.GetSunHeight(x + 1, z), lightmap.GetSunHeight(x, z - 1),
                     lightmap.GetSunHeight(x, z + 1)});
}

void ChunkSunLightComputer::Scatter(Map& map, ColumnMap& columnMap, int cx, int cz) {
    const SunLightMap& sun = map.GetSunLightmap();
    list.clear();
    for (int x = cx * 16; x < cx * 16 + 16; ++x)
        for (int z = cz * 16; z < cz * 16 + 16; ++z) {
            int top = ComputeMaxY(sun, x, z);
            for (int y = 0; y <= top; ++y)
                if (sun.GetLight(x, y, z) >= 2) list.emplace_back(x, y, z);
        }
    Scatter(map, columnMap, list);
}

void ChunkSunLightComputer::Scatter(Map& map, ColumnMap& columnMap, std::vector<Vector3i>& list) {
    SpreadLight(map, map.GetSunLightmap(), list,
                [&](Vector3i p) { return columnMap.IsBuilt(p.x >> 4, p.z >> 4); });
}
