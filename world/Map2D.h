#pragma once
#include <array>
#include <stdexcept>

#include "world/ChunkCoords.h"
#include "world/List2D.h"
#include "world/Vector2i.h"

// One dense 16x16 block of values, zero-filled; local (x, z) at [z][x].
template <class I>
class Chunk2D {
public:
    static constexpr int SIZE = 16;

    void Set(I val, int x, int z) { chunk_[CheckedIndex(x, z)] = val; }
    I Get(int x, int z) const { return chunk_[CheckedIndex(x, z)]; }

    // Unchecked access for coordinates already masked with 15.
    I& At(int x, int z) { return chunk_[Index(x, z)]; }
    I At(int x, int z) const { return chunk_[Index(x, z)]; }
    // Row z from x: SIZE values in x order, for whole-row reads.
    const I* Row(int x, int z) const { return &chunk_[Index(x, z)]; }

    static constexpr int Index(int x, int z) { return (z << 4) | x; }

private:
    static int CheckedIndex(int x, int z) {
        if (!IsLocal(x) || !IsLocal(z))
            throw std::out_of_range("Chunk2D: local " + Vector2i(x, z).ToString() +
                                    " outside 0..15");
        return Index(x, z);
    }

    std::array<I, SIZE * SIZE> chunk_{};
};

// A sparse map of values per world column (x, z) in 16x16 cells, made on first
// write; elsewhere it reads `defaultValue`.
template <class I>
class Map2D {
public:
    Map2D() = default;
    explicit Map2D(I defaultValue) : defaultValue_(defaultValue) {}

    void Set(I val, int x, int z) {
        GetChunkInstance(ChunkOf(x), ChunkOf(z))->At(LocalOf(x), LocalOf(z)) = val;
    }

    // Never creates a cell.
    I Get(int x, int z) const {
        const Chunk2D<I>* c = chunks_.SafeGet(ChunkOf(x), ChunkOf(z));
        return c ? c->At(LocalOf(x), LocalOf(z)) : defaultValue_;
    }

    // Column chunk coordinates (cx, cz).
    Chunk2D<I>* GetChunkInstance(int x, int z) { return chunks_.GetInstance(x, z); }
    Chunk2D<I>* GetChunk(int x, int z) const { return chunks_.SafeGet(x, z); }

    // Frees a cell (column chunk coordinates); reads there give the default again.
    void RemoveChunk(int x, int z) { chunks_.Remove(x, z); }

    I GetDefaultValue() const { return defaultValue_; }

private:
    List2D<Chunk2D<I>> chunks_;
    I defaultValue_{};
};
