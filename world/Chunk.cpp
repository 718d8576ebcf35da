/*
 * Checked writes are encoded through the map before they reach the cell store, while FixCoords
 * carries a local coordinate that stepped over an edge into the neighbouring chunk.
 */
#include "world/Chunk.h"

#include <stdexcept>
#include <string>

#include "world/Map.h"

void Chunk::SetBlock(BlockData block, int x, int y, int z) {
    if (!IsCorrectLocalPosition(x, y, z)) ThrowOutOfRange(x, y, z);
    cells_.Set(Index(x, y, z), map_.Encode(block));
}

void Chunk::ThrowOutOfRange(int x, int y, int z) {
    throw std::out_of_range("Chunk: local " + Vector3i(x, y, z).ToString() + " outside 0..15");
}

bool Chunk::FixCoords(Vector3i& chunk, Vector3i& local) {
    bool changed = false;
    int* c[3] = {&chunk.x, &chunk.y, &chunk.z};
    int* l[3] = {&local.x, &local.y, &local.z};
    // Each axis is carried on its own: local x 17 in chunk 2 becomes 1 in chunk 3.
    for (int i = 0; i < 3; ++i)
        if (*l[i] < 0) {
            *c[i] -= 1;
            *l[i] += SIZE_X;
            changed = true;
        }
    for (int i = 0; i < 3; ++i)
        if (*l[i] > SIZE_X - 1) {
            *c[i] += 1;
            *l[i] -= SIZE_X;
            changed = true;
        }
    return changed;
}
