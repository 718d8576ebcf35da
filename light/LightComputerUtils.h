#pragma once
#include "world/BlockData.h"
#include "world/Vector3i.h"

class Map;

// The step rule shared by the light passes, and the light-dirty marking of
// the chunks around a cell whose light changed.
class LightComputerUtils {
public:
    // Light falls by 1 out of an empty cell and by 2 out of a cell holding a block.
    static int GetLightStep(BlockData block) { return block.IsEmpty() ? 1 : 2; }
    // Marks the cell's chunk and every chunk touching the cell across a face.
    static void SetLightDirty(Map& map, Vector3i pos);

private:
    // Only a chunk with a live renderer is marked; the rest read their light
    // when first built.
    static void SetChunkLightDirty(Map& map, Vector3i chunkPos);
};
