#pragma once
#include <cstdint>
#include <stdexcept>

#include "world/ChunkCoords.h"
#include "world/LightCells.h"
#include "world/Map2D.h"
#include "world/Vector3i.h"

// Sun light: per column the sun height (the lowest y still in direct sun) and,
// for shaded cells, the spread light. Cells in direct sun always read 15.
class SunLightMap : public LightCells {
public:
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
        Vector3i chunkPos = ChunkOf(x, y, z), localPos = LocalOf(x, y, z);
        if (InSun(chunkPos, localPos, y)) return false;
        return RaiseStored(light, chunkPos, localPos);
    }
    bool SetMaxLight(uint8_t light, Vector3i pos) {
        return SetMaxLight(light, pos.x, pos.y, pos.z);
    }

    // Never creates a cell.
    uint8_t GetLight(Vector3i chunkPos, Vector3i localPos, int worldY) const {
        CheckLocal(localPos);
        return LightAt(chunkPos, localPos, worldY);
    }
    uint8_t GetLight(int x, int y, int z) const {
        return LightAt(ChunkOf(x, y, z), LocalOf(x, y, z), y);
    }
    uint8_t GetLight(Vector3i pos) const { return GetLight(pos.x, pos.y, pos.z); }

    // Frees the rays and the spread light of chunk column (cx, cz).
    void RemoveColumn(int cx, int cz) {
        LightCells::RemoveColumn(cx, cz);
        rays_.RemoveChunk(cx, cz);
    }

    const Map2D<int16_t>& GetRays() const { return rays_; }
    // Whole ray cell copied in from another store (column chunk coordinates).
    void SetRays(int cx, int cz, const Chunk2D<int16_t>& cell) {
        *rays_.GetChunkInstance(cx, cz) = cell;
    }

private:
    static void CheckLocal(Vector3i l) {
        if (!IsLocal(l.x) || !IsLocal(l.y) || !IsLocal(l.z))
            throw std::out_of_range("SunLightMap: local " + l.ToString() + " outside 0..15");
    }
    // Unchecked forms for local coordinates already masked with 15.
    bool InSun(Vector3i chunkPos, Vector3i localPos, int worldY) const {
        const Chunk2D<int16_t>* ray = rays_.GetChunk(chunkPos.x, chunkPos.z);
        return ray && ray->At(localPos.x, localPos.z) <= worldY;
    }
    uint8_t LightAt(Vector3i chunkPos, Vector3i localPos, int worldY) const {
        return InSun(chunkPos, localPos, worldY) ? MAX_LIGHT : StoredAt(chunkPos, localPos);
    }

    Map2D<int16_t> rays_;
};
