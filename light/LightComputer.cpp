#include "light/LightComputer.h"

#include "light/LightComputerUtils.h"
#include "light/LightSpread.h"
#include "world/Map.h"

std::vector<Vector3i> LightComputer::list;

void LightComputer::RecomputeLightAtPosition(Map& map, Vector3i pos) {
    int old = map.GetLightmap().GetLight(pos);
    int emit = map.GetBlock(pos).GetLight();
    if (old > emit) RemoveLight(map, pos);
    if (emit > MIN_LIGHT) Scatter(map, pos);
}

void LightComputer::Scatter(Map& map, Vector3i pos) {
    list.clear();
    list.push_back(pos);
    Scatter(map, list);
}

void LightComputer::Scatter(Map& map, std::vector<Vector3i>& list) {
    LightMap& lightmap = map.GetLightmap();
    for (Vector3i p : list) {
        uint8_t emit = map.GetBlock(p).GetLight();
        if (emit > MIN_LIGHT) lightmap.SetMaxLight(emit, p);
    }
    SpreadLight(map, lightmap, list, AnyCell);
}

void LightComputer::RemoveLight(Map& map, Vector3i pos) {
    list.clear();
    list.push_back(pos);
    RemoveLight(map, list);
}

void LightComputer::RemoveLight(Map& map, std::vector<Vector3i>& list) {
    LightMap& lightmap = map.GetLightmap();
    for (Vector3i p : list) lightmap.SetLight(MAX_LIGHT, p);
    std::vector<Vector3i> respread;
    for (size_t i = 0; i < list.size(); ++i) {
        Vector3i p = list[i];
        if (p.y < 0) continue;
        int light = lightmap.GetLight(p);
        lightmap.SetLight(MIN_LIGHT, p);
        int next = light - STEP_LIGHT;
        if (next <= MIN_LIGHT) continue;
        for (Vector3i d : Vector3i::directions) {
            Vector3i n = p + d;
            BlockData block = map.GetBlock(n);
            if (block.IsAlpha()) {
                if (lightmap.GetLight(n) > next)
                    respread.push_back(n);  // lit from elsewhere
                else
                    list.push_back(n);
            }
            if (block.GetLight() > MIN_LIGHT) respread.push_back(n);
            if (!block.IsEmpty()) LightComputerUtils::SetLightDirty(map, n);
        }
    }
    Scatter(map, respread);
}
