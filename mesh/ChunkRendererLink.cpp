// Where the world meets the chunk renderers: the chunk and map calls that
// reach a renderer are defined here, above the world they belong to.
#include "engine/GameObject.h"
#include "mesh/ChunkRenderer.h"
#include "world/Chunk.h"
#include "world/Map.h"

ChunkRenderer* Chunk::GetChunkRenderer() const {
    ChunkRenderer* renderer = chunkRenderer_.get();
    // An object whose removal is pending goes at the end of the frame: a mark
    // set on it now would be lost with it, so it already counts as absent.
    if (renderer && renderer->gameObject().destroyPending()) return nullptr;
    return renderer;
}

ChunkRenderer* Chunk::GetChunkRendererInstance() {
    if (ChunkRenderer* renderer = GetChunkRenderer()) return renderer;
    ChunkRenderer& renderer = ChunkRenderer::CreateChunkRenderer(position_, map_, *this);
    chunkRenderer_ = renderer.ref<ChunkRenderer>();
    return &renderer;
}

void Map::SetDirty(Vector3i chunkPos) {
    if (Chunk* chunk = GetChunk(chunkPos)) chunk->GetChunkRendererInstance()->SetDirty();
}
