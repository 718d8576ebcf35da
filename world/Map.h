#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "world/BlockData.h"
#include "world/BlockSet.h"
#include "world/Chunk.h"
#include "world/ChunkChanges.h"
#include "world/ChunkCoords.h"
#include "world/ColumnEdits.h"
#include "world/LightMap.h"
#include "world/List3D.h"
#include "world/SunLightMap.h"
#include "world/Vector3i.h"

// The world's block store: chunks of 16^3 cells made by the first write into
// them, chunk y >= 0 only. Owns its chunks and both light stores.
class Map : public Component {
public:
    // The world's bottom layer: stored and solid, never drawn, never dug
    // (below it is nothing to stand on).
    static constexpr int FLOOR_Y = 0;

    Map() = default;

    // Finds the scene's block set.
    void Awake() override;
    // For maps built outside a scene (tests, tools).
    void SetBlockSet(BlockSet* blockSet) { blockSet_ = blockSet; }

    // Plain store: no light work, nothing marked for rebuilding. Ignored below y 0.
    void SetBlock(BlockData block, int x, int y, int z);
    void SetBlock(BlockData block, Vector3i pos) { SetBlock(block, pos.x, pos.y, pos.z); }
    void SetBlock(const Block* block, int x, int y, int z) { SetBlock(BlockData(block), x, y, z); }
    void SetBlock(const Block* block, Vector3i pos) { SetBlock(BlockData(block), pos); }

    // Air where no chunk exists; never creates anything.
    BlockData GetBlock(int x, int y, int z) const {
        const Chunk* chunk = chunks_.SafeGet(ChunkOf(x), ChunkOf(y), ChunkOf(z));
        if (!chunk) return {};
        return Decode(chunk->GetPacked(LocalOf(x), LocalOf(y), LocalOf(z)));
    }
    BlockData GetBlock(Vector3i pos) const { return GetBlock(pos.x, pos.y, pos.z); }

    Chunk* GetChunk(Vector3i chunkPos) const { return chunks_.SafeGet(chunkPos); }
    // World y of the highest non-air cell of column (x, z), 0 if none.
    int GetMaxY(int x, int z) const;

    // Who hears of changed chunks (mesh/ChunkMeshes.h); none: nobody shows them.
    // An edit with its light repair is SetBlockAndRecompute (light/WorldEdit.h).
    void SetChunkChanges(ChunkChanges* changes) { changes_ = changes; }
    ChunkChanges* chunkChanges() const { return changes_; }
    // Tells the chunk's cells changed, so it is shown again in full; no chunk, no-op.
    void SetDirty(Vector3i chunkPos);

    // The chunk, made if missing; nullptr below the floor.
    Chunk* GetChunkInstance(Vector3i chunkPos);
    // Frees the chunks and both light stores of chunk column (cx, cz), each
    // chunk's view let go of first.
    void UnloadColumn(int cx, int cz);

    // Where SetBlockAndRecompute records the player's changes; none: not kept.
    void SetEditLog(ColumnEdits* edits) { edits_ = edits; }
    ColumnEdits* GetEditLog() const { return edits_; }

    const List3D<Chunk>& GetChunks() const { return chunks_; }
    BlockSet* GetBlockSet() const { return blockSet_; }
    SunLightMap& GetSunLightmap() { return sunLightmap_; }
    const SunLightMap& GetSunLightmap() const { return sunLightmap_; }
    LightMap& GetLightmap() { return lightmap_; }
    const LightMap& GetLightmap() const { return lightmap_; }

    // Cell packing through the block set; air needs no block set.
    BlockData Decode(uint16_t packed) const { return Decode(blockSet_, packed); }
    // The same through a given block set, for copies of cells off the map.
    static BlockData Decode(const BlockSet* blockSet, uint16_t packed) {
        if (packed < 4) return {nullptr, BlockDirection(packed)};
        return blockSet->Unpack(packed);
    }
    uint16_t Encode(BlockData block) const;

private:
    BlockSet* blockSet_ = nullptr;
    ColumnEdits* edits_ = nullptr;
    ChunkChanges* changes_ = nullptr;
    List3D<Chunk> chunks_;
    SunLightMap sunLightmap_;
    LightMap lightmap_;
};

inline BlockData Chunk::GetBlock(int x, int y, int z) const {
    if (!IsCorrectLocalPosition(x, y, z)) ThrowOutOfRange(x, y, z);
    return map_.Decode(cells_.Get(Index(x, y, z)));
}
