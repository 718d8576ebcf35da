#pragma once
#include <cstdint>
#include <utility>

#include "engine/Ref.h"
#include "world/BlockData.h"
#include "world/ChunkCells.h"
#include "world/ChunkCoords.h"
#include "world/Vector3i.h"

class Component;
class Map;

// 16x16x16 cells of the map. A cell is one 16-bit word (block index << 2 |
// direction) decoded through the map's block set, kept in a palette store
// (ChunkCells.h): a chunk's blocks take bytes per value it holds, not 8 KiB.
class Chunk {
public:
    static constexpr int SIZE_X_BITS = CHUNK_BITS, SIZE_Y_BITS = CHUNK_BITS,
                         SIZE_Z_BITS = CHUNK_BITS;
    static constexpr int SIZE_X = 1 << SIZE_X_BITS, SIZE_Y = 1 << SIZE_Y_BITS,
                         SIZE_Z = 1 << SIZE_Z_BITS;
    static constexpr int CELLS = SIZE_X * SIZE_Y * SIZE_Z;

    Chunk(Map& map, Vector3i position) : map_(map), position_(position) {}
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;

    // Local coordinates 0..15; anything else throws std::out_of_range.
    void SetBlock(BlockData block, Vector3i pos) { SetBlock(block, pos.x, pos.y, pos.z); }
    void SetBlock(BlockData block, int x, int y, int z);
    BlockData GetBlock(Vector3i pos) const { return GetBlock(pos.x, pos.y, pos.z); }
    BlockData GetBlock(int x, int y, int z) const;  // inline, in Map.h

    // Unchecked packed cell for coordinates already masked with 15.
    uint16_t GetPacked(int x, int y, int z) const { return cells_.Get(Index(x, y, z)); }
    void SetPacked(uint16_t packed, int x, int y, int z) { cells_.Set(Index(x, y, z), packed); }
    // All cells in Index order, for scans over the whole chunk.
    const ChunkCells& cells() const { return cells_; }
    static constexpr int Index(int x, int y, int z) {
        return (z << (SIZE_Y_BITS + SIZE_X_BITS)) | (y << SIZE_X_BITS) | x;
    }

    // Whole-chunk copies between maps that share a block set.
    void CopyCellsFrom(const Chunk& other) { cells_ = other.cells_; }
    void ClearCells() { cells_.Fill(0); }

    Map& GetMap() const { return map_; }
    Vector3i GetPosition() const { return position_; }

    // The object that shows the chunk, kept here by the map's ChunkChanges
    // (mesh/ChunkMeshes.h); the world never looks inside.
    const Ref<Component>& view() const { return view_; }
    void SetView(Ref<Component> view) { view_ = std::move(view); }

    static constexpr Vector3i ToChunkPosition(Vector3i p) { return ToChunkPosition(p.x, p.y, p.z); }
    static constexpr Vector3i ToChunkPosition(int x, int y, int z) {
        return {x >> SIZE_X_BITS, y >> SIZE_Y_BITS, z >> SIZE_Z_BITS};
    }
    static constexpr Vector3i ToLocalPosition(Vector3i p) { return ToLocalPosition(p.x, p.y, p.z); }
    static constexpr Vector3i ToLocalPosition(int x, int y, int z) {
        return {x & (SIZE_X - 1), y & (SIZE_Y - 1), z & (SIZE_Z - 1)};
    }
    static constexpr Vector3i ToWorldPosition(Vector3i chunkPosition, Vector3i localPosition) {
        return {chunkPosition.x * SIZE_X + localPosition.x,
                chunkPosition.y * SIZE_Y + localPosition.y,
                chunkPosition.z * SIZE_Z + localPosition.z};
    }
    static constexpr bool IsCorrectLocalPosition(Vector3i l) {
        return IsCorrectLocalPosition(l.x, l.y, l.z);
    }
    static constexpr bool IsCorrectLocalPosition(int x, int y, int z) {
        return (x & (SIZE_X - 1)) == x && (y & (SIZE_Y - 1)) == y && (z & (SIZE_Z - 1)) == z;
    }
    // Brings a local position at most one chunk outside 0..15 back inside,
    // moving the chunk position; true if anything changed.
    static bool FixCoords(Vector3i& chunk, Vector3i& local);

private:
    [[noreturn]] static void ThrowOutOfRange(int x, int y, int z);

    static_assert(CELLS == ChunkCells::CELLS && SIZE_X == ChunkCells::ROW);
    ChunkCells cells_;  // [z][y][x], all air
    Map& map_;
    Vector3i position_;
    Ref<Component> view_;
};

// Chunk::GetBlock decodes through the map's block set, so it is defined with Map.
#include "world/Map.h"
