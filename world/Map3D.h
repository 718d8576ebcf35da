#pragma once
#include <array>
#include <stdexcept>

#include "world/ChunkCoords.h"
#include "world/List3D.h"
#include "world/Vector3i.h"

// One dense 16x16x16 block of values, zero-filled; local (x, y, z) at [z][y][x].
template <class I>
class Chunk3D {
public:
    static constexpr int SIZE = 16;

    void Set(I val, int x, int y, int z) { chunk_[CheckedIndex(x, y, z)] = val; }
    void Set(I val, Vector3i pos) { Set(val, pos.x, pos.y, pos.z); }
    I Get(int x, int y, int z) const { return chunk_[CheckedIndex(x, y, z)]; }
    I Get(Vector3i pos) const { return Get(pos.x, pos.y, pos.z); }

    // Unchecked access for coordinates already masked with 15.
    I& At(int x, int y, int z) { return chunk_[Index(x, y, z)]; }
    I At(int x, int y, int z) const { return chunk_[Index(x, y, z)]; }
    // Row (y, z) from x: SIZE values in x order, for whole-row reads.
    const I* Row(int x, int y, int z) const { return &chunk_[Index(x, y, z)]; }

    static constexpr int Index(int x, int y, int z) { return (z << 8) | (y << 4) | x; }

private:
    static int CheckedIndex(int x, int y, int z) {
        if (!IsLocal(x) || !IsLocal(y) || !IsLocal(z))
            throw std::out_of_range("Chunk3D: local " + Vector3i(x, y, z).ToString() +
                                    " outside 0..15");
        return Index(x, y, z);
    }

    std::array<I, SIZE * SIZE * SIZE> chunk_{};
};

// A sparse 3D map of values in 16^3 cells, made on first write; elsewhere it
// reads `defaultValue`.
template <class I>
class Map3D {
public:
    Map3D() = default;
    explicit Map3D(I defaultValue) : defaultValue_(defaultValue) {}

    void Set(I val, int x, int y, int z) {
        GetChunkInstance(ChunkOf(x), ChunkOf(y), ChunkOf(z))
            ->At(LocalOf(x), LocalOf(y), LocalOf(z)) = val;
    }
    void Set(I val, Vector3i pos) { Set(val, pos.x, pos.y, pos.z); }

    // Never creates a cell.
    I Get(int x, int y, int z) const {
        const Chunk3D<I>* c = chunks_.SafeGet(ChunkOf(x), ChunkOf(y), ChunkOf(z));
        return c ? c->At(LocalOf(x), LocalOf(y), LocalOf(z)) : defaultValue_;
    }
    I Get(Vector3i pos) const { return Get(pos.x, pos.y, pos.z); }

    // Chunk coordinates, not world coordinates.
    Chunk3D<I>* GetChunkInstance(int x, int y, int z) { return chunks_.GetInstance(x, y, z); }
    Chunk3D<I>* GetChunkInstance(Vector3i pos) { return chunks_.GetInstance(pos); }
    Chunk3D<I>* GetChunk(int x, int y, int z) const { return chunks_.SafeGet(x, y, z); }
    Chunk3D<I>* GetChunk(Vector3i pos) const { return chunks_.SafeGet(pos); }

    // Frees a cell (chunk coordinates); reads there give the default again.
    void RemoveChunk(Vector3i pos) { chunks_.Remove(pos); }

    I GetDefaultValue() const { return defaultValue_; }
    const List3D<Chunk3D<I>>& GetChunks() const { return chunks_; }

private:
    List3D<Chunk3D<I>> chunks_;
    I defaultValue_{};
};
