#include "light/LightComputerUtils.h"

#include "mesh/ChunkRenderer.h"
#include "world/Map.h"

void LightComputerUtils::SetLightDirty(Map& map, Vector3i pos) {
    Vector3i c = Chunk::ToChunkPosition(pos), l = Chunk::ToLocalPosition(pos);
    SetChunkLightDirty(map, c);
    if (l.x == 0) SetChunkLightDirty(map, c - Vector3i(1, 0, 0));
    if (l.y == 0) SetChunkLightDirty(map, c - Vector3i(0, 1, 0));
    if (l.z == 0) SetChunkLightDirty(map, c - Vector3i(0, 0, 1));
    if (l.x == 15) SetChunkLightDirty(map, c + Vector3i(1, 0, 0));
    if (l.y == 15) SetChunkLightDirty(map, c + Vector3i(0, 1, 0));
    if (l.z == 15) SetChunkLightDirty(map, c + Vector3i(0, 0, 1));
}

void LightComputerUtils::SetChunkLightDirty(Map& map, Vector3i chunkPos) {
    Chunk* chunk = map.GetChunk(chunkPos);
    if (!chunk) return;
    if (ChunkRenderer* renderer = chunk->GetChunkRenderer()) renderer->SetLightDirty();
}
