#include "light/WorldEdit.h"

#include "light/LightComputer.h"
#include "light/LightComputerUtils.h"
#include "light/SunLightComputer.h"
#include "world/ChunkCoords.h"
#include "world/Map.h"

void SetBlockAndRecompute(Map& map, BlockData block, Vector3i pos) {
    if (pos.y < 0) return;  // nothing is stored below the floor
    if (ColumnEdits* edits = map.GetEditLog(); edits && edits->beforeEdit) edits->beforeEdit(pos);
    BlockData before = map.GetBlock(pos);
    map.SetBlock(block, pos);
    if (ColumnEdits* edits = map.GetEditLog()) edits->Record(pos, map.Encode(block));
    Vector3i c = Chunk::ToChunkPosition(pos), l = Chunk::ToLocalPosition(pos);
    // Faces toward the cell appear or go: its chunk and the chunks across its faces.
    map.SetDirty(c);
    if (l.x == 0) map.SetDirty(c - Vector3i(1, 0, 0));
    if (l.y == 0) map.SetDirty(c - Vector3i(0, 1, 0));
    if (l.z == 0) map.SetDirty(c - Vector3i(0, 0, 1));
    if (l.x == LAST_LOCAL) map.SetDirty(c + Vector3i(1, 0, 0));
    if (l.y == LAST_LOCAL) map.SetDirty(c + Vector3i(0, 1, 0));
    if (l.z == LAST_LOCAL) map.SetDirty(c + Vector3i(0, 0, 1));
    // Whether the cell lets light through decides how corners beside it are
    // averaged, across chunk edges and corners too.
    LightComputerUtils::SetLightDirty(map, pos);
    SunLightComputer::RecomputeLightAtPosition(map, pos, before);
    LightComputer::RecomputeLightAtPosition(map, pos, before);
}
