#pragma once
#include "world/BlockData.h"
#include "world/Vector3i.h"

class Map;

// The step rule shared by the light passes, and the light-dirty marking of
// the chunks whose meshes read a cell's light.
class LightComputerUtils {
public:
    // Light falls by 1 out of an empty cell and by 2 out of a cell holding a block.
    static int GetLightStep(BlockData block) { return block.IsEmpty() ? 1 : 2; }
    // Marks every chunk whose mesh samples the cell: the cell's own chunk and,
    // for a cell on a chunk border, the chunks across that face, edge or
    // corner (smooth light reads the 26 cells around a block), up to eight.
    static void SetLightDirty(Map& map, Vector3i pos);

private:
    // Only a chunk with a live renderer is marked; the rest read their light
    // when first built.
    static void SetChunkLightDirty(Map& map, Vector3i chunkPos);
};
