// Where the world meets the chunk renderers; filled in by the meshing code.
#include "world/Chunk.h"
#include "world/Map.h"

ChunkRenderer* Chunk::GetChunkRenderer() const { return chunkRenderer_.get(); }

ChunkRenderer* Chunk::GetChunkRendererInstance() { return chunkRenderer_.get(); }

void Map::SetDirty(Vector3i chunkPos) {
    if (Chunk* chunk = GetChunk(chunkPos)) chunk->GetChunkRendererInstance();
}
