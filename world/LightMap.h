#pragma once
#include <cstdint>

#include "world/LightCells.h"
#include "world/Vector3i.h"

// Block light per cell. Reads never go below 1; a stored 0 means never lit.
class LightMap : public LightCells {
public:
    // Raise-only write: true if the stored value was below `light` and was replaced.
    bool SetMaxLight(uint8_t light, int x, int y, int z) {
        return RaiseStored(light, ChunkOf(x, y, z), LocalOf(x, y, z));
    }
    bool SetMaxLight(uint8_t light, Vector3i pos) {
        return SetMaxLight(light, pos.x, pos.y, pos.z);
    }

    // Never creates a cell.
    uint8_t GetLight(int x, int y, int z) const {
        return StoredAt(ChunkOf(x, y, z), LocalOf(x, y, z));
    }
    uint8_t GetLight(Vector3i pos) const { return GetLight(pos.x, pos.y, pos.z); }
};
