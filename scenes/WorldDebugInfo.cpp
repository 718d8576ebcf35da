/*
 * Fills the overlay's figures in stages from the Map and WorldGenerator on its own object and the
 * Builder found in the scene. A stage whose source is absent leaves its fields as the caller set
 * them.
 */
#include "scenes/WorldDebugInfo.h"

#include "character/Builder.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "generation/WorldGenerator.h"
#include "mesh/WorldCounts.h"
#include "world/Map.h"

void WorldDebugInfo::FillDebugInfo(DebugWorldInfo& info) {
    const Map* map = gameObject().GetComponent<Map>();
    if (!map) return;
    WorldCounts counts = CountWorld(scene(), *map);
    info.chunks = counts.chunks;
    info.meshes = counts.meshes;
    if (const WorldGenerator* streamer = gameObject().GetComponent<WorldGenerator>()) {
        info.viewDistance = streamer->viewDistance;
        info.threads = streamer->GetThreads();
        info.columnsLoaded = streamer->GetColumnsLoaded();
        info.columnsPending = streamer->GetPending();
    }
    const Builder* builder = scene().FindObjectOfType<Builder>();
    // A missing builder and a cursor without a cell both end as nullopt, so one test below skips
    // the pointed cell and its light.
    std::optional<Vector3i> cell = builder ? builder->GetCursor(false) : std::nullopt;
    if (!cell) return;
    info.pointedCell = glm::ivec3(cell->x, cell->y, cell->z);
    info.blockLight = map->GetLightmap().GetLight(*cell);
    info.sunLight = map->GetSunLightmap().GetLight(*cell);
}
