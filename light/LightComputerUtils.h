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
    // Marks every chunk whose mesh may sample the cell: each chunk whose
    // one-cell border holds the cell (the cell's own and, on a chunk border,
    // those across that face, edge or corner, up to eight) and that holds a
    // block next to the cell, since smooth light reads the 26 cells around a
    // block. Only chunks with a view (Map::chunkChanges) are marked; the rest read their
    // light when first built. True when the cell's own chunk is marked.
    static bool SetLightDirty(Map& map, Vector3i pos);
    // Marks every chunk whose mesh may sample cells y0..y1 - 1 of column
    // (x, z): after their sun changed (a sun height moved, or a column's
    // rays came back after it was let go of).
    static void SetColumnLightDirty(Map& map, int x, int z, int y0, int y1);
};
