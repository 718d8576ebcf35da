/*
 * Repairs block light by clearing what may be stale, giving emitters their own light and spreading
 * from the listed cells. RecomputeLightAtPosition builds the lists for one changed cell, and
 * Relight does the work for it and for whole columns. The map must already hold the new blocks,
 * since they are read from there.
 */
#include "light/LightComputer.h"

#include "world/Map.h"

bool LightComputer::OnlyAddsLight(BlockData before, BlockData after, bool countEmit) {
    if (!after.IsAlpha() && before.IsAlpha()) return false;
    if (countEmit && after.GetLight() < before.GetLight()) return false;
    return LightComputerUtils::GetLightStep(after) <= LightComputerUtils::GetLightStep(before);
}

void LightComputer::RecomputeLightAtPosition(Map& map, Vector3i pos, BlockData before) {
    static thread_local std::vector<DarkCell> dark;
    static thread_local std::vector<Vector3i> spread;
    dark.clear();
    spread.clear();
    LightDirtyMarker marker(map);
    uint8_t old = map.GetLightmap().GetLight(pos);
    if (old > MIN_LIGHT && !OnlyAddsLight(before, map.GetBlock(pos))) dark.push_back({pos, old});
    // The cell itself and its neighbours: light now enters it or leaves it differently.
    spread.push_back(pos);
    for (Vector3i d : Vector3i::directions) spread.push_back(pos + d);
    Relight(map, dark, spread, marker);
}

void LightComputer::Relight(Map& map, std::vector<DarkCell>& dark, std::vector<Vector3i>& spread,
                            LightDirtyMarker& marker) {
    LightMap& lightmap = map.GetLightmap();
    // Clearing comes before seeding, or emitters among the dark cells would lose their light
    // again.
    DarkenLight(lightmap, dark, spread, AnyCell, marker);
    // True for an emitter even if brighter light already reached it, so it is still spread from.
    auto seed = [&](Vector3i p) {
        uint8_t emit = map.GetBlock(p).GetLight();
        if (emit <= MIN_LIGHT) return false;
        if (lightmap.SetMaxLight(emit, p)) marker.Mark(p);
        return true;
    };
    for (Vector3i p : spread) seed(p);
    // Emitters among the cleared cells shine again.
    for (const DarkCell& c : dark)
        if (seed(c.pos)) spread.push_back(c.pos);
    SpreadLight(map, lightmap, spread, AnyCell, marker);
}
