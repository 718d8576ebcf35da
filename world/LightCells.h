#pragma once
#include <cstdint>

#include "world/ChunkCoords.h"
#include "world/Map3D.h"
#include "world/Vector3i.h"

// The stored levels of a light store and the writes both stores share: the
// raise-only write that spreading uses as its visited test, and the plain
// write that removal uses. A stored 0 means never lit; reads give at least 1.
class LightCells {
public:
    static constexpr uint8_t MAX_LIGHT = 15;
    static constexpr uint8_t MIN_LIGHT = 1;

    // Unconditional write (creates the 16^3 cell if missing).
    void SetLight(uint8_t light, int x, int y, int z) { lights_.Set(light, x, y, z); }
    void SetLight(uint8_t light, Vector3i pos) { lights_.Set(light, pos); }
    void SetLight(uint8_t light, Vector3i chunkPos, Vector3i localPos) {
        lights_.GetChunkInstance(chunkPos)->Set(light, localPos);
    }

    // Frees the stored levels of chunk column (cx, cz).
    void RemoveColumn(int cx, int cz) {
        const auto& box = lights_.GetChunks();
        for (int cy = box.GetMinY(); cy < box.GetMaxY(); ++cy)
            lights_.RemoveChunk(Vector3i(cx, cy, cz));
    }

    const Map3D<uint8_t>& GetLights() const { return lights_; }
    // Whole-cell copy in from another store (chunk coordinates), made if missing.
    void SetChunk(Vector3i chunkPos, const Chunk3D<uint8_t>& cell) {
        *lights_.GetChunkInstance(chunkPos) = cell;
    }

protected:
    // Raise-only write at a masked local position: true if the stored value
    // was below `light` and was replaced.
    bool RaiseStored(uint8_t light, Vector3i chunkPos, Vector3i localPos) {
        uint8_t& cell = lights_.GetChunkInstance(chunkPos)->At(localPos.x, localPos.y, localPos.z);
        if (cell >= light) return false;
        cell = light;
        return true;
    }
    // The stored value raised to MIN_LIGHT; never creates a cell.
    uint8_t StoredAt(Vector3i chunkPos, Vector3i localPos) const {
        const Chunk3D<uint8_t>* cell = lights_.GetChunk(chunkPos);
        if (!cell) return MIN_LIGHT;
        uint8_t v = cell->At(localPos.x, localPos.y, localPos.z);
        return v > MIN_LIGHT ? v : MIN_LIGHT;
    }
    static Vector3i ChunkOf(int x, int y, int z) {
        return {::ChunkOf(x), ::ChunkOf(y), ::ChunkOf(z)};
    }
    static Vector3i LocalOf(int x, int y, int z) {
        return {::LocalOf(x), ::LocalOf(y), ::LocalOf(z)};
    }

    Map3D<uint8_t> lights_;
};
