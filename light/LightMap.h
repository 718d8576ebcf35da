#pragma once
#include <cstdint>

#include "world/Map3D.h"
#include "world/Vector3i.h"

// Block light per cell. Reads never go below 1; a stored 0 means never lit.
class LightMap {
public:
    static constexpr uint8_t MAX_LIGHT = 15;
    static constexpr uint8_t MIN_LIGHT = 1;

    // Raise-only write: true if the stored value was below `light` and was replaced.
    bool SetMaxLight(uint8_t light, int x, int y, int z) {
        uint8_t& cell =
            lights_.GetChunkInstance(x >> 4, y >> 4, z >> 4)->At(x & 15, y & 15, z & 15);
        if (cell >= light) return false;
        cell = light;
        return true;
    }
    bool SetMaxLight(uint8_t light, Vector3i pos) {
        return SetMaxLight(light, pos.x, pos.y, pos.z);
    }

    void SetLight(uint8_t light, int x, int y, int z) { lights_.Set(light, x, y, z); }
    void SetLight(uint8_t light, Vector3i pos) { lights_.Set(light, pos); }

    // Never creates a cell.
    uint8_t GetLight(int x, int y, int z) const {
        uint8_t v = lights_.Get(x, y, z);
        return v > MIN_LIGHT ? v : MIN_LIGHT;
    }
    uint8_t GetLight(Vector3i pos) const { return GetLight(pos.x, pos.y, pos.z); }

    const Map3D<uint8_t>& GetLights() const { return lights_; }

private:
    Map3D<uint8_t> lights_;
};
