/*
 * Lights a single vertex through a temporary cell cache, so each call pays for loading the
 * surroundings of a whole chunk.
 */
#include "mesh/VertexLight.h"

#include <memory>

glm::vec4 SmoothVertexColor(const Map& map, Vector3i pos, glm::vec3 vertex, CubeFace face) {
    auto cells = std::make_unique<CellCache>();
    cells->Load(map, Chunk::ToChunkPosition(pos));
    return GetCornerColor(*cells, cells->IndexOf(pos), GetCornerCells(vertex, face));
}
