#include "light/SunLightComputer.h"

#include <algorithm>

#include "light/LightComputer.h"
#include "light/LightComputerUtils.h"
#include "light/LightSpread.h"
#include "world/ChunkCoords.h"
#include "world/Map.h"

void SunLightComputer::ComputeRayAtPosition(Map& map, int x, int z) {
    SunLightMap& sun = map.GetSunLightmap();
    // A column whose rays were let go of (unloaded) is in no direct sun.
    const bool had = sun.GetRays().GetChunk(ChunkOf(x), ChunkOf(z)) != nullptr;
    const int before = sun.GetSunHeight(x, z), now = map.GetMaxY(x, z) + 1;
    sun.SetSunHeight(now, x, z);
    // Meshes that sampled the column's sun show it changed: a built
    // neighbour meshed while these rays were gone would stay dark for good.
    if (!had)
        LightComputerUtils::SetColumnLightDirty(map, x, z, std::max(now, 0),
                                                map.GetChunks().GetMaxY() * Chunk::SIZE_Y);
    else if (before != now)
        LightComputerUtils::SetColumnLightDirty(map, x, z, std::max(std::min(before, now), 0),
                                                std::max(before, now));
}

void SunLightComputer::RecomputeLightAtPosition(Map& map, Vector3i pos, BlockData before) {
    static thread_local std::vector<DarkCell> dark;
    static thread_local std::vector<Vector3i> spread;
    dark.clear();
    spread.clear();
    LightDirtyMarker marker(map);
    SunLightMap& sun = map.GetSunLightmap();
    const int x = pos.x, z = pos.z;
    const int oldHeight = sun.GetSunHeight(x, z);
    uint8_t old = sun.GetLight(pos);
    ComputeRayAtPosition(map, x, z);
    const int newHeight = sun.GetSunHeight(x, z);
    // Cells that came into direct sun are sources now; what was stored for
    // them is hidden and cleared, so that it cannot come back if they are
    // covered again.
    for (int y = newHeight; y < oldHeight; ++y) {
        sun.SetLight(0, x, y, z);
        marker.Mark({x, y, z});
        spread.emplace_back(x, y, z);
    }
    // Cells that left direct sun lose everything that came from them.
    for (int y = oldHeight; y < newHeight; ++y) dark.push_back({{x, y, z}, MAX_LIGHT});
    // A change in the shade: only the cell itself can take light away.
    const bool shadedBoth = pos.y < oldHeight && pos.y < newHeight;
    if (shadedBoth && old > MIN_LIGHT &&
        !LightComputer::OnlyAddsLight(before, map.GetBlock(pos), false))
        dark.push_back({pos, old});
    spread.push_back(pos);
    for (Vector3i d : Vector3i::directions) spread.push_back(pos + d);
    DarkenLight(sun, dark, spread, AnyCell, marker);
    SpreadLight(map, sun, spread, AnyCell, marker);
}
