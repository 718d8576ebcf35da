#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "light/LightComputerUtils.h"
#include "world/Map.h"
#include "world/Vector3i.h"

// The two passes every light change is made of, shared by block light, sun
// light and first light. Both take the store and a column filter:
// `passesOn(p)` says whether cell p may pass light on (first light holds back
// cells of columns the streamer has not taken on). Cells below the floor take
// light but never pass it on.

// A cell whose light went down, with the light it had.
struct DarkCell {
    Vector3i pos;
    uint8_t light;
};

// The x and z range of the cells a light pass wrote. A pass reads only the
// cells it starts from, the cells it wrote and what lies two steps from them,
// so a pass on a copy of the cells around that range does what it would do
// on the world.
struct LightExtent {
    int minX = INT_MAX, maxX = INT_MIN, minZ = INT_MAX, maxZ = INT_MIN;
    void Add(Vector3i p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
};

// Marks the renderers that sample changed cells; remembers the last chunk
// marked for an inner cell, since a pass mostly walks one chunk at a time.
// With an extent, every write also widens it.
class LightDirtyMarker {
public:
    explicit LightDirtyMarker(Map& map, LightExtent* extent = nullptr)
        : map_(map), extent_(extent) {}
    void Mark(Vector3i pos) {
        if (extent_) extent_->Add(pos);
        Vector3i l = Chunk::ToLocalPosition(pos), c = Chunk::ToChunkPosition(pos);
        bool inner = unsigned(l.x - 1) < 14u && unsigned(l.y - 1) < 14u && unsigned(l.z - 1) < 14u;
        if (inner && hasLast_ && c == last_) return;
        if (LightComputerUtils::SetLightDirty(map_, pos) && inner) last_ = c, hasLast_ = true;
    }

private:
    Map& map_;
    LightExtent* extent_;
    Vector3i last_;
    bool hasLast_ = false;
};

// Breadth-first spreading over `list`, which grows at its end while it is
// walked; the store's raise-only write is the visited test.
template <class Store, class PassesOn>
void SpreadLight(Map& map, Store& store, std::vector<Vector3i>& list, PassesOn passesOn,
                 LightDirtyMarker& marker) {
    for (size_t i = 0; i < list.size(); ++i) {
        Vector3i p = list[i];
        if (p.y < 0) continue;
        int next = store.GetLight(p) - LightComputerUtils::GetLightStep(map.GetBlock(p));
        if (next <= Store::MIN_LIGHT) continue;
        if (!passesOn(p)) continue;
        for (Vector3i d : Vector3i::directions) {
            Vector3i n = p + d;
            if (map.GetBlock(n).IsAlpha() && store.SetMaxLight(uint8_t(next), n)) {
                list.push_back(n);
                marker.Mark(n);
            }
        }
    }
}

// Takes back every light that may have come through the cells of `dark`
// (each cleared first, with the light it had): a lit neighbour dimmer than
// the cell it touches may have been lit from it, so it is cleared and added
// to `dark` in turn; one at least as bright keeps its light and goes to
// `respread`, the border from which the darkened region is lit again. On
// return `dark` holds every cleared cell, for the caller to give sources
// among them their own light back. Clearing more than needed is safe: the
// spread that follows restores it.
template <class Store, class PassesOn>
void DarkenLight(Store& store, std::vector<DarkCell>& dark, std::vector<Vector3i>& respread,
                 PassesOn passesOn, LightDirtyMarker& marker) {
    for (const DarkCell& c : dark) {
        store.SetLight(0, c.pos);
        marker.Mark(c.pos);
    }
    for (size_t i = 0; i < dark.size(); ++i) {
        const DarkCell c = dark[i];
        if (c.pos.y < 0 || !passesOn(c.pos)) continue;  // nothing came from it
        for (Vector3i d : Vector3i::directions) {
            Vector3i n = c.pos + d;
            uint8_t light = store.GetLight(n);
            if (light <= Store::MIN_LIGHT) continue;
            // Direct sun reads 15, never less than the cell's light: it is never cleared.
            if (light < c.light) {
                store.SetLight(0, n);
                marker.Mark(n);
                dark.push_back({n, light});
            } else {
                respread.push_back(n);
            }
        }
    }
}

// Every cell passes its light on.
inline bool AnyCell(Vector3i) { return true; }
