#pragma once

class Map;
class Scene;

// How much of the world exists: chunks stored, chunk renderers alive, and
// those of them holding a mesh.
struct WorldCounts {
    int chunks = 0;
    int renderers = 0;
    int meshes = 0;
};
WorldCounts CountWorld(const Scene& scene, const Map& map);
