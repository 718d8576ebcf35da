// The map's one edit operation: store, mark for rebuilding, repair the light.
#include "light/LightComputer.h"
#include "light/LightComputerUtils.h"
#include "light/SunLightComputer.h"
#include "world/ChunkCoords.h"
#include "world/Map.h"

void Map::SetBlockAndRecompute(BlockData block, Vector3i pos) {
    if (pos.y < 0) return;  // nothing is stored below the floor
    BlockData before = GetBlock(pos);
    SetBlock(block, pos);
    if (edits_) edits_->Record(pos, Encode(block));
    Vector3i c = Chunk::ToChunkPosition(pos), l = Chunk::ToLocalPosition(pos);
    // Faces toward the cell appear or go: its chunk and the chunks across its faces.
    SetDirty(c);
    if (l.x == 0) SetDirty(c - Vector3i(1, 0, 0));
    if (l.y == 0) SetDirty(c - Vector3i(0, 1, 0));
    if (l.z == 0) SetDirty(c - Vector3i(0, 0, 1));
    if (l.x == LAST_LOCAL) SetDirty(c + Vector3i(1, 0, 0));
    if (l.y == LAST_LOCAL) SetDirty(c + Vector3i(0, 1, 0));
    if (l.z == LAST_LOCAL) SetDirty(c + Vector3i(0, 0, 1));
    // Whether the cell lets light through decides how corners beside it are
    // averaged, across chunk edges and corners too.
    LightComputerUtils::SetLightDirty(*this, pos);
    SunLightComputer::RecomputeLightAtPosition(*this, pos, before);
    LightComputer::RecomputeLightAtPosition(*this, pos, before);
}
