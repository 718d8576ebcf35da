/*
 * Splits world coordinates into a chunk position and a local cell, and makes chunks on demand for
 * writes while reads and notices only look them up. Cells are stored packed, with the direction in
 * the low two bits and zero above them for air. The change listener is optional and is told of
 * changed chunks and of chunks about to go.
 */
#include "world/Map.h"

#include <stdexcept>

#include "engine/Scene.h"
#include "engine/Transform.h"
#include "world/ChunkCoords.h"

void Map::Awake() {
    blockSet_ = scene().FindObjectOfType<BlockSet>();
    // Chunks sit at their world cells under the map's object; the object at
    // minus the scene's origin puts them where the scene's positions are.
    if (!transform().parent()) transform().localPosition = -glm::vec3(scene().origin());
}

uint16_t Map::Encode(BlockData block) const {
    if (block.block && !blockSet_)
        throw std::invalid_argument("map has no block set to store \"" + block.block->GetName() +
                                    "\"");
    // Without a block set only air gets this far, packed as its direction 0..3, which Decode reads
    // back without a block set too.
    return blockSet_ ? blockSet_->Pack(block) : uint16_t(uint8_t(block.direction) & 3);
}

void Map::SetBlock(BlockData block, int x, int y, int z) {
    if (Chunk* chunk = GetChunkInstance(Vector3i(ChunkOf(x), ChunkOf(y), ChunkOf(z))))
        chunk->SetBlock(block, LocalOf(x), LocalOf(y), LocalOf(z));
}

Chunk* Map::GetChunkInstance(Vector3i chunkPos) {
    // This refusal is what makes SetBlock ignore writes below y 0.
    if (chunkPos.y < 0) return nullptr;
    if (Chunk* chunk = GetChunk(chunkPos)) return chunk;
    return chunks_.AddOrReplace(std::make_unique<Chunk>(*this, chunkPos), chunkPos);
}

int Map::GetMaxY(int x, int z) const {
    int lx = LocalOf(x), lz = LocalOf(z);
    for (int cy = chunks_.GetMax().y; cy >= 0; --cy) {
        const Chunk* chunk = chunks_.SafeGet(ChunkOf(x), cy, ChunkOf(z));
        // A uniform chunk holds one value throughout, so its first cell shows whether all of it is
        // air.
        if (!chunk || (chunk->cells().IsUniform() && (chunk->GetPacked(0, 0, 0) >> 2) == 0))
            continue;
        // The first hit from the top wins: local y 5 in chunk 2 gives 2 * 16 + 5 = 37.
        for (int ly = Chunk::SIZE_Y - 1; ly >= 0; --ly)
            if ((chunk->GetPacked(lx, ly, lz) >> 2) != 0) return cy * Chunk::SIZE_Y + ly;
    }
    return 0;
}

void Map::SetDirty(Vector3i chunkPos) {
    if (!changes_) return;
    if (Chunk* chunk = GetChunk(chunkPos)) changes_->CellsChanged(*chunk);
}

void Map::UnloadColumn(int cx, int cz) {
    for (int cy = chunks_.GetMinY(); cy < chunks_.GetMaxY(); ++cy) {
        const Vector3i at(cx, cy, cz);
        // The listener must hear first, as Remove destroys the chunk it is handed.
        if (Chunk* chunk = GetChunk(at); chunk && changes_) changes_->ChunkUnloading(*chunk);
        chunks_.Remove(at);
    }
    sunLightmap_.RemoveColumn(cx, cz);
    lightmap_.RemoveColumn(cx, cz);
}
