#pragma once
#include <vector>

#include "light/LightComputerUtils.h"
#include "world/Map.h"
#include "world/Vector3i.h"

// The one light-spreading pass of block light, sun light and first light:
// breadth-first over `list`, which grows at its end while it is walked. The
// store's raise-only write is the visited test. `passesOn(p)` says whether
// the cell p may pass its light on (first light holds back cells of columns
// the streamer has not taken on).
template <class Store, class PassesOn>
void SpreadLight(Map& map, Store& store, std::vector<Vector3i>& list, PassesOn passesOn) {
    for (size_t i = 0; i < list.size(); ++i) {
        Vector3i p = list[i];
        if (p.y < 0) continue;
        int next = store.GetLight(p) - LightComputerUtils::GetLightStep(map.GetBlock(p));
        if (next <= Store::MIN_LIGHT) continue;
        if (!passesOn(p)) continue;
        for (Vector3i d : Vector3i::directions) {
            Vector3i n = p + d;
            BlockData block = map.GetBlock(n);
            if (block.IsAlpha() && store.SetMaxLight(uint8_t(next), n)) list.push_back(n);
            if (!block.IsEmpty()) LightComputerUtils::SetLightDirty(map, n);
        }
    }
}

// Every cell passes its light on.
inline bool AnyCell(Vector3i) { return true; }
