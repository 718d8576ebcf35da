#pragma once
#include <cstdint>
#include <stdexcept>

#include "world/Map2D.h"
#include "world/Map3D.h"
#include "world/Vector3i.h"

// Sun light: per column the sun height (the lowest y still in direct sun) and,
// for shaded cells, the spread light. Cells in direct sun always read 15.
class SunLightMap {
public:
    static constexpr uint8_t MAX_LIGHT = 15;
    static constexpr uint8_t MIN_LIGHT = 1;

    void SetSunHeight(int height, int x, int z) { rays_.Set(int16_t(height), x, z); }
    int GetSunHeight(int x, int z) const { return rays_.Get(x, z); }

    // World form: a column without a ray cell counts as sunlit from y 0 up.
    bool IsSunLight(int x, int y, int z) const { return GetSunHeight(x, z) <= y; }
    // Chunk/local form: a column without a ray cell is not in direct sun.
    // Local coordinates outside 0..15 throw std::out_of_range.
    bool IsSunLight(Vector3i chunkPos, Vector3i localPos, int worldY) const {
        CheckLocal(localPos);
        return InSun(chunkPos, localPos, worldY);
    }

    // Raise-only write into the spread light; refused in direct sun.
    bool SetMaxLight(uint8_t light, int x, int y, int z) {
        Vector3i chunkPos(x >> 4, y >> 4, z >> 4), localPos(x & 15, y & 15, z & 15);
        if (InSun(chunkPos, localPos, y)) return false;
        uint8_t& cell = lights_.GetChunkInstance(chunkPos)->At(localPos.x, localPos.y, localPos.z);
        if (cell >= light) return false;
        cell = light;
        return true;
    }
    bool SetMaxLight(uint8_t light, Vector3i pos) {
        return SetMaxLight(light, pos.x, pos.y, pos.z);
    }

    void SetLight(uint8_t light, int x, int y, int z) { lights_.Set(light, x, y, z); }
    void SetLight(uint8_t light, Vector3i pos) { lights_.Set(light, pos); }
    void SetLight(uint8_t light, Vector3i chunkPos, Vector3i localPos) {
        lights_.GetChunkInstance(chunkPos)->Set(light, localPos);
    }

    // Never creates a cell.
    uint8_t GetLight(Vector3i chunkPos, Vector3i localPos, int worldY) const {
        CheckLocal(localPos);
        return LightAt(chunkPos, localPos, worldY);
    }
    uint8_t GetLight(int x, int y, int z) const {
        return LightAt(Vector3i(x >> 4, y >> 4, z >> 4), Vector3i(x & 15, y & 15, z & 15), y);
    }
    uint8_t GetLight(Vector3i pos) const { return GetLight(pos.x, pos.y, pos.z); }

    const Map2D<int16_t>& GetRays() const { return rays_; }
    const Map3D<uint8_t>& GetLights() const { return lights_; }

private:
    static void CheckLocal(Vector3i l) {
        if ((l.x & 15) != l.x || (l.y & 15) != l.y || (l.z & 15) != l.z)
            throw std::out_of_range("SunLightMap: local " + l.ToString() + " outside 0..15");
    }
    // Unchecked forms for local coordinates already masked with 15.
    bool InSun(Vector3i chunkPos, Vector3i localPos, int worldY) const {
        const Chunk2D<int16_t>* ray = rays_.GetChunk(chunkPos.x, chunkPos.z);
        return ray && ray->At(localPos.x, localPos.z) <= worldY;
    }
    uint8_t LightAt(Vector3i chunkPos, Vector3i localPos, int worldY) const {
        if (InSun(chunkPos, localPos, worldY)) return MAX_LIGHT;
        const Chunk3D<uint8_t>* cell = lights_.GetChunk(chunkPos);
        if (!cell) return MIN_LIGHT;
        uint8_t v = cell->At(localPos.x, localPos.y, localPos.z);
        return v > MIN_LIGHT ? v : MIN_LIGHT;
    }

    Map2D<int16_t> rays_;
    Map3D<uint8_t> lights_;
};
