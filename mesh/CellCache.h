#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "mesh/FaceTables.h"
#include "world/Map.h"
#include "world/Vector3i.h"

// What a chunk build reads around its chunk, loaded once per build into
// small flat arrays: the face-test flags and the light of the chunk's cells
// and a one-cell border, so that every cell of the chunk reaches its 26
// neighbours by index steps (FaceTables.h), and per row of cells bit masks
// of the flags, so that whole rows of air or buried cells are passed over.
class CellCache {
public:
    static constexpr int SIZE = faces::BOX;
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
    static uint8_t FlagsOf(const Block* block);

    // True when no cell of `chunk` can show a face, read from the chunks
    // alone: all air; all opaque cubes and opaque cubes all around; or all
    // fluid with no air around.
    bool ShowsNothing(const Chunk& chunk);
    // Loads the box around `chunk`. False (nothing left loaded) when every
    // cell of the chunk is air or boxed in.
    bool Load(const Chunk& chunk);
    void Unload();
    // Per box row z, bit y: the rows whose light is wanted.
    using Rows = std::array<uint32_t, faces::BOX>;
    // Loads only the light of `rows` around `chunk`, for a light-only
    // rebuild of faces found before; flags and cells are left as they were.
    void LoadLight(const Chunk& chunk, const Rows& rows);

    static constexpr int IndexOf(int x, int y, int z) {
        return ((z + 1) * SIZE + (y + 1)) * SIZE + (x + 1);
    }

    // All a face pass reads of a loaded box, and no more: what a build on
    // another thread takes along (the rest is the loader's own scratch).
    struct Loaded {
        uint8_t GetFlags(int i) const { return flags[size_t(i)]; }
        // Block light in the low byte, sun light in the high one, reading as
        // the light stores do: at least 1, sun 15 in direct sun.
        uint16_t GetLight(int i) const { return light[size_t(i)]; }
        const uint16_t* Lights() const { return light.data(); }
        // Bits 1..16 mark the cells x 0..15 of chunk row (y, z) that may show
        // a face: not air, and not a cube or fluid boxed in.
        uint32_t Candidates(int y, int z) const { return candidates[size_t(z * CHUNK_SIZE + y)]; }
        // The loaded chunk's own cells in Chunk::Index order, decoded once by Load.
        const uint16_t* OwnCells() const { return own.data(); }

        std::array<uint16_t, Chunk::CELLS> own;
        std::array<uint8_t, CELLS> flags;
        std::array<uint16_t, CELLS> light;
        std::array<uint32_t, CHUNK_SIZE * CHUNK_SIZE> candidates;
    };
    const Loaded& loaded() const { return loaded_; }
    uint8_t GetFlags(int i) const { return loaded_.GetFlags(i); }
    uint16_t GetLight(int i) const { return loaded_.GetLight(i); }
    const uint16_t* Lights() const { return loaded_.Lights(); }
    uint32_t Candidates(int y, int z) const { return loaded_.Candidates(y, z); }
    const uint16_t* OwnCells() const { return loaded_.OwnCells(); }

private:
    // The stores of one chunk position; any of them may be missing.
    struct Sources {
        const Chunk* chunk;
        const Chunk3D<uint8_t>* light;
        const Chunk3D<uint8_t>* sun;
        const Chunk2D<int16_t>* ray;
    };
    // Flags of a packed cell through a table per block index, filled as
    // blocks are met and emptied again after the build.
    uint8_t Flags(uint16_t packed) {
        uint8_t f = flagsById_[packed >> 2];
        return f != UNSEEN ? f : FirstFlags(packed);
    }
    uint8_t FirstFlags(uint16_t packed);
    // Row pieces of n cells (none: air) at box row (bz, by) from bx on.
    template <int n>
    void FillFlags(const uint16_t* cells, int index, int bz, int by, int bx);
    using Around = Sources[3][3][3];  // [dz][dy][dx] + 1
    static void Gather(const Chunk& chunk, Around& around);
    template <int n>
    void FillLight(const Sources& from, int index, int x0, int y, int z, int worldY);
    void FillRows(const Chunk& chunk, const Around& around, const Rows& rows);
    bool PlaneShows(const Chunk* chunk, int axis, int layer, uint8_t hiddenBy);
    // Whether every one of n contiguous cells (n a multiple of 4) has a flag of `hiddenBy`.
    bool RunHidden(const uint16_t* cells, int n, uint8_t hiddenBy);
    static constexpr uint64_t REPEAT4 = 0x0001000100010001ull;  // a cell value four times

    static constexpr uint8_t UNSEEN = 0xFF;
    const Map* map_ = nullptr;
    Loaded loaded_{};  // light rows no face reads keep older values
    // Per box row [bz][by], bit bx: opaque cubes, solid cells, cubes, fluids.
    std::array<uint32_t, SIZE * SIZE> opaque_, solid_, cube_, fluid_;
    std::array<uint8_t, 1 << 14> flagsById_ = Unseen();
    std::vector<uint16_t> seen_;  // block indexes with table entries
    static std::array<uint8_t, 1 << 14> Unseen() {
        std::array<uint8_t, 1 << 14> a;
        a.fill(UNSEEN);
        return a;
    }
};
