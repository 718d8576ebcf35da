#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "world/BlockData.h"
#include "world/Map.h"
#include "world/Vector3i.h"

// A copy of the blocks and light levels of one chunk and a one-cell border,
// loaded once per chunk build so that face tests and corner light read one
// small flat array instead of the map's chunk grids. Every cell of the chunk
// has its 26 neighbours inside, so the builders reach them by index offsets.
class CellCache {
public:
    static constexpr int SIZE = 18;  // a chunk and one cell on each side
    static constexpr int CELLS = SIZE * SIZE * SIZE;

    // What the face tests ask of a cell, worked out once per block type.
    enum Flags : uint8_t {
        EMPTY = 1,        // air
        ALPHA = 2,        // lets light and sight through (air too)
        OPAQUE_CUBE = 4,  // a cube that is not see-through: hides the faces of its neighbours
        CACTUS = 8,
        CUBE = 16,
        FLUID = 32,
        SOLID = 64,  // anything but air
    };

    // Index step of a neighbour offset.
    static constexpr int Offset(Vector3i d) { return (d.z * SIZE + d.y) * SIZE + d.x; }
    static uint8_t FlagsOf(const Block* block);

    // Loads the box around chunk `chunkPos`.
    void Load(const Map& map, Vector3i chunkPos);
    void Unload() { loaded_ = false; }
    // Whether `p` lies in the loaded chunk itself, so that all its neighbours are here.
    bool Covers(Vector3i p) const {
        return loaded_ && unsigned(p.x - min_.x - 1) < 16u && unsigned(p.y - min_.y - 1) < 16u &&
               unsigned(p.z - min_.z - 1) < 16u;
    }
    // Only for positions inside the box.
    int IndexOf(Vector3i p) const { return Offset(p - min_); }

    uint16_t Packed(int i) const { return blocks_[size_t(i)]; }
    uint8_t GetFlags(int i) const { return flags_[size_t(i)]; }
    // Block light (x) and sun light (y) as colour channels, level / 15; reads
    // as the light stores do: at least 1, sun 15 in direct sun.
    glm::vec2 GetChannels(int i) const { return channels_[size_t(i)]; }

private:
    // The stores of one chunk position; any of them may be missing.
    struct Sources {
        const Chunk* chunk;
        const Chunk3D<uint8_t>* light;
        const Chunk3D<uint8_t>* sun;
        const Chunk2D<int16_t>* ray;
    };
    void Fill(const Sources& from, int index, int x0, int x1, int y, int z, int worldY);

    bool loaded_ = false;
    Vector3i min_;  // world position of entry 0
    std::array<uint16_t, CELLS> blocks_;
    std::array<uint8_t, CELLS> flags_;
    std::array<glm::vec2, CELLS> channels_;
    // Flags per block index, worked out the first time a load meets the block.
    static constexpr uint8_t UNSEEN = 0xFF;
    uint8_t FirstFlags(uint16_t packed);
    std::array<uint8_t, 1 << 14> flagsById_;
    const Map* map_ = nullptr;
};

// Loads the cells around `pos` for a build outside a chunk build (a single
// cell), and unloads them again when done.
class CellScope {
public:
    CellScope(CellCache& cells, const Map& map, Vector3i pos) {
        if (cells.Covers(pos)) return;
        cells.Load(map, Chunk::ToChunkPosition(pos));
        loaded_ = &cells;
    }
    ~CellScope() {
        if (loaded_) loaded_->Unload();
    }
    CellScope(const CellScope&) = delete;
    CellScope& operator=(const CellScope&) = delete;

private:
    CellCache* loaded_ = nullptr;
};
