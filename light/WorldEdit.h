#pragma once
#include "world/BlockData.h"
#include "world/Vector3i.h"

class Map;

// The world's one edit after generation: stores the cell, records it in the
// map's edit log, tells the chunks whose faces or light it changes, and
// repairs sun and block light around it. Nothing is stored below y 0.
void SetBlockAndRecompute(Map& map, BlockData block, Vector3i pos);
