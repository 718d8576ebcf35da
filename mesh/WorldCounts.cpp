/*
 * Takes a fresh census on each call: it walks the map's chunks, then both light stores, then the
 * scene's renderers. Nothing is cached, so the cost grows with the world.
 */
#include "mesh/WorldCounts.h"

#include <unordered_set>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "mesh/ChunkRenderer.h"
#include "world/Map.h"

WorldCounts CountWorld(const Scene& scene, const Map& map) {
    WorldCounts counts;
    std::unordered_set<Vector3i> columns;
    ForEachCell(map.GetChunks(), [&](Vector3i pos, const Chunk& chunk) {
        ++counts.chunks;
        counts.blockBytes += chunk.cells().Bytes();
        // With y zeroed, stacked chunks share one key: (2, 0, 5) and (2, 3, 5) make one column.
        columns.insert({pos.x, 0, pos.z});
    });
    counts.columns = int(columns.size());
    auto countLights = [&](Vector3i, const Chunk3D<uint8_t>&) { ++counts.lightChunks; };
    ForEachCell(map.GetLightmap().GetLights().GetChunks(), countLights);
    ForEachCell(map.GetSunLightmap().GetLights().GetChunks(), countLights);
    for (const ChunkRenderer* r : scene.FindObjectsOfType<ChunkRenderer>()) {
        // A renderer whose object is about to be removed no longer counts as alive.
        if (r->gameObject().destroyPending()) continue;
        ++counts.renderers;
        if (r->filter && r->filter->mesh) {
            ++counts.meshes;
            counts.meshCpuBytes += r->filter->mesh->cpuBytes();
        }
    }
    return counts;
}
