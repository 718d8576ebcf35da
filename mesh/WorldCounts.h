#pragma once

class Map;
class Scene;

#include <cstddef>

// How much of the world exists: chunks stored, chunk renderers alive, and
// those of them holding a mesh; chunk columns holding chunks, light store
// chunks (both stores), the bytes of the chunks' cell stores and of the
// meshes' CPU copies.
struct WorldCounts {
    int chunks = 0;
    int renderers = 0;
    int meshes = 0;
    int columns = 0;
    int lightChunks = 0;
    size_t blockBytes = 0;
    size_t meshCpuBytes = 0;
};
WorldCounts CountWorld(const Scene& scene, const Map& map);
