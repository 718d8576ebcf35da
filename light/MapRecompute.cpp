// The map's one edit operation: store, mark for rebuilding, repair the light.
#include "light/LightComputer.h"
#include "light/SunLightComputer.h"
#include "world/Map.h"

void Map::SetBlockAndRecompute(BlockData block, Vector3i pos) {
    SetBlock(block, pos);
    Vector3i c = Chunk::ToChunkPosition(pos), l = Chunk::ToLocalPosition(pos);
    SetDirty(c);
    if (l.x == 0) SetDirty(c - Vector3i(1, 0, 0));
    if (l.y == 0) SetDirty(c - Vector3i(0, 1, 0));
    if (l.z == 0) SetDirty(c - Vector3i(0, 0, 1));
    if (l.x == 15) SetDirty(c + Vector3i(1, 0, 0));
    if (l.y == 15) SetDirty(c + Vector3i(0, 1, 0));
    if (l.z == 15) SetDirty(c + Vector3i(0, 0, 1));
    SunLightComputer::RecomputeLightAtPosition(*this, pos);
    LightComputer::RecomputeLightAtPosition(*this, pos);
}
