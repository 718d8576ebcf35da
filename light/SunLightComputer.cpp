#include "light/SunLightComputer.h"

#include "light/LightComputerUtils.h"
#include "light/LightSpread.h"
#include "world/Map.h"

std::vector<Vector3i> SunLightComputer::list;

void SunLightComputer::ComputeRayAtPosition(Map& map, int x, int z) {
    map.GetSunLightmap().SetSunHeight(map.GetMaxY(x, z) + 1, x, z);
}

void SunLightComputer::RecomputeLightAtPosition(Map& map, Vector3i pos) {
    SunLightMap& sun = map.GetSunLightmap();
    int x = pos.x, z = pos.z;
    int oldHeight = sun.GetSunHeight(x, z);
    ComputeRayAtPosition(map, x, z);
    int newHeight = sun.GetSunHeight(x, z);
    if (newHeight < oldHeight) {
        // The top went away: the uncovered cells are in direct sun and seed the spread.
        list.clear();
        for (int y = newHeight; y <= oldHeight; ++y) {
            sun.SetLight(MIN_LIGHT, x, y, z);
            list.emplace_back(x, y, z);
        }
        Scatter(map, list);
    } else if (newHeight > oldHeight) {
        // A block now stands above the old top: the cells below lose direct sun.
        list.clear();
        for (int y = oldHeight; y <= newHeight; ++y) list.emplace_back(x, y, z);
        RemoveLight(map, list);
    } else if (map.GetBlock(pos).IsAlpha()) {
        UpdateLight(map, pos);
    } else {
        RemoveLight(map, pos);
    }
}

void SunLightComputer::Scatter(Map& map, std::vector<Vector3i>& list) {
    SpreadLight(map, map.GetSunLightmap(), list, AnyCell);
}

void SunLightComputer::UpdateLight(Map& map, Vector3i pos) {
    list.clear();
    for (Vector3i d : Vector3i::directions) list.push_back(pos + d);
    Scatter(map, list);
}

void SunLightComputer::RemoveLight(Map& map, Vector3i pos) {
    list.clear();
    list.push_back(pos);
    RemoveLight(map, list);
}

void SunLightComputer::RemoveLight(Map& map, std::vector<Vector3i>& list) {
    SunLightMap& sun = map.GetSunLightmap();
    for (Vector3i p : list) sun.SetLight(MAX_LIGHT, p);
    std::vector<Vector3i> respread;
    for (size_t i = 0; i < list.size(); ++i) {
        Vector3i p = list[i];
        if (p.y < 0) continue;
        if (sun.GetSunHeight(p.x, p.z) <= p.y) {
            respread.push_back(p);  // direct sun: a source, not something to darken
            continue;
        }
        int light = sun.GetLight(p);
        sun.SetLight(MIN_LIGHT, p);
        uint8_t next = uint8_t(light - STEP_LIGHT);
        if (next <= MIN_LIGHT) continue;
        for (Vector3i d : Vector3i::directions) {
            Vector3i n = p + d;
            BlockData block = map.GetBlock(n);
            if (block.IsAlpha()) {
                if (sun.GetLight(n) > next)
                    respread.push_back(n);
                else
                    list.push_back(n);
            }
            if (!block.IsEmpty()) LightComputerUtils::SetLightDirty(map, n);
        }
    }
    Scatter(map, respread);
}
