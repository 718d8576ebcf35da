#pragma once
#include "world/Block.h"
#include "world/Vector3i.h"

class Map;
class MeshBuilder;

// Each block kind hands its faces to its geometry builder: appends the
// block's visible faces (or only their colours) for its chunk's mesh. The
// blocks themselves are plain data in world/, so the dispatch lives here.
void BuildBlock(const Block& block, Vector3i localPos, Vector3i worldPos, Map& map,
                MeshBuilder& mesh, bool onlyLight);
