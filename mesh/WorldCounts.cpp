#include "mesh/WorldCounts.h"

#include "mesh/ChunkRenderer.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "world/Map.h"

WorldCounts CountWorld(const Scene& scene, const Map& map) {
    WorldCounts counts;
    ForEachCell(map.GetChunks(), [&](Vector3i, const Chunk&) { ++counts.chunks; });
    for (const ChunkRenderer* r : scene.FindObjectsOfType<ChunkRenderer>()) {
        if (r->gameObject().destroyPending()) continue;
        ++counts.renderers;
        if (r->filter && r->filter->mesh) ++counts.meshes;
    }
    return counts;
}
