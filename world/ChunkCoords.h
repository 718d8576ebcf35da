#pragma once

// The split of a world cell coordinate into its chunk and its place inside
// the chunk, along one axis. Chunks are 16 cells a side and the split floors,
// so -1 lies in chunk -1 at local 15.
inline constexpr int CHUNK_BITS = 4;
inline constexpr int CHUNK_SIZE = 1 << CHUNK_BITS;
inline constexpr int LAST_LOCAL = CHUNK_SIZE - 1;

constexpr int ChunkOf(int v) { return v >> CHUNK_BITS; }
constexpr int LocalOf(int v) { return v & LAST_LOCAL; }
constexpr bool IsLocal(int v) { return LocalOf(v) == v; }
// The world coordinate of a chunk's first cell.
constexpr int ChunkOrigin(int chunk) { return chunk * CHUNK_SIZE; }
