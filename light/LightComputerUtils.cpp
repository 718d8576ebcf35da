#include "light/LightComputerUtils.h"

#include "mesh/ChunkRenderer.h"
#include "world/Map.h"

void LightComputerUtils::SetLightDirty(Map& map, Vector3i pos) {
    Vector3i c = Chunk::ToChunkPosition(pos), l = Chunk::ToLocalPosition(pos);
    constexpr int LAST = Chunk::SIZE_X - 1;
    // Per axis the chunks whose one-cell border holds the cell.
    int x0 = l.x == 0 ? -1 : 0, x1 = l.x == LAST ? 1 : 0;
    int y0 = l.y == 0 ? -1 : 0, y1 = l.y == LAST ? 1 : 0;
    int z0 = l.z == 0 ? -1 : 0, z1 = l.z == LAST ? 1 : 0;
    for (int dz = z0; dz <= z1; ++dz)
        for (int dy = y0; dy <= y1; ++dy)
            for (int dx = x0; dx <= x1; ++dx) SetChunkLightDirty(map, c + Vector3i(dx, dy, dz));
}

void LightComputerUtils::SetChunkLightDirty(Map& map, Vector3i chunkPos) {
    Chunk* chunk = map.GetChunk(chunkPos);
    if (!chunk) return;
    if (ChunkRenderer* renderer = chunk->GetChunkRenderer()) renderer->SetLightDirty();
}
