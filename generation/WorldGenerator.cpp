#include "generation/WorldGenerator.h"

#include <algorithm>

#include "light/ChunkSunLightComputer.h"
#include "mesh/ChunkRenderer.h"
#include "platform/CpuClock.h"
#include "platform/Engine.h"
#include "platform/GameNames.h"
#include "world/BlockSet.h"
#include "world/Map.h"

void WorldGenerator::Awake() {
    loadEndCount = 0;
    startRuns = 0;
    if (GameObject* p = scene().FindWithTag(Tag::Player)) player = p->ref();
    time_loading = 0;
    map = gameObject().GetComponent<Map>();
    if (!map) return;  // nothing to stream into
    terrainGenerator = std::make_unique<TerrainGenerator>(*map);

    std::vector<const Block*> w, l;
    if (BlockSet* set = map->GetBlockSet()) {
        w = set->GetBlocks("Wood");
        l = set->GetBlocks("Leaves");
        if (w.empty()) set->FindOrWarn("Wood", engine().log);
        if (l.empty()) set->FindOrWarn("Leaves", engine().log);
    }
    // A set without either name gets no tree generators (no trees) rather
    // than a division by zero.
    if (w.empty() || l.empty()) return;
    const size_t n = std::max(w.size(), l.size());
    for (size_t i = 0; i < n; ++i)
        treeGenerator.push_back(
            std::make_unique<TreeGenerator>(*map, w[i % w.size()], l[i % l.size()]));
}

void WorldGenerator::Update() {
    if (engine().time.frameCount % MEMORY_FRAMES == 0) engine().UnloadUnusedAssets();
    if (!building && map) StartCoroutine(Building());
    if (time_loading > LOADED_COLUMNS) {
        if (loadEndCount == 0) {
            EndLoading(loading.get(), controlsRig.get());
            loadEndCount++;
        }
    } else {
        if (GameObject* o = loading.get()) o->SetActive(true);
        if (GameObject* o = controlsRig.get()) o->SetActive(false);
    }
}

void WorldGenerator::EndLoading(GameObject* loading, GameObject* controlsRig) {
    if (loading) loading->SetActive(false);
    load_end = true;
    stats.loadEndFrame = engine().time.frameCount;
    if (controlsRig) controlsRig->SetActive(true);
    if (engine().keys.GetInt(SavedKey::FirstTime) >= 2 && engine().keys.GetInt(SavedKey::Rate) == 0)
        if (GameObject* o = canvas_Rate.get()) o->SetActive(true);
}

Vector3i WorldGenerator::CameraColumn(float x, float z) {
    return Vector3i(int(x) >> 4, 0, int(z) >> 4);
}

Routine WorldGenerator::Building() {
    building = true;
    std::optional<Vector3i> found;
    if (startRuns <= START_RUNS) {
        startRuns += 1;
        found = columnMap->GetClosestEmptyColumn(0, 0, START_RADIUS);
    } else if (GameObject* camera = scene().FindWithTag(Tag::MainCamera)) {
        const glm::vec3 p = camera->transform().position();
        const Vector3i c = CameraColumn(p.x, p.z);
        found = columnMap->GetClosestEmptyColumn(c.x, c.z, 1);
    }
    if (!found) {
        building = false;
        co_return;
    }
    const int cx = found->x, cz = found->z;
    columnMap->SetBuilt(cx, cz);

    co_await GenerateColumn(cx, cz);
    co_await NextFrame{};

    {
        CpuScope cpu(stats.lightingCpu);
        ChunkSunLightComputer::ComputeRays(*map, cx, cz);
        ChunkSunLightComputer::Scatter(*map, *columnMap, cx, cz);
    }
    terrainGenerator->GeneratePlants(cx, cz);
    time_loading += 1;

    co_await BuildColumn(cx, cz);
    stats.columnsBuilt += 1;
    building = false;
}

Routine WorldGenerator::GenerateColumn(int cx, int cz) {
    co_await terrainGenerator->Generate(cx, cz);
    co_await NextFrame{};
    if (treeGenerator.empty()) co_return;
    CpuScope cpu(stats.treeCpu);
    const int x = cx * 16 + 8, z = cz * 16 + 8;
    const int y = map->GetMaxY(x, z) + 1;
    const int pick = engine().random.Range(0, int(treeGenerator.size()));
    treeGenerator[size_t(pick)]->Generate(x, y, z);
}

Routine WorldGenerator::BuildColumn(int cx, int cz) {
    const auto& chunks = map->GetChunks();
    for (int cy = chunks.GetMinY(); cy < chunks.GetMaxY(); ++cy) {
        Chunk* chunk = map->GetChunk(Vector3i(cx, cy, cz));
        if (!chunk) continue;
        if (ChunkRenderer* renderer = chunk->GetChunkRendererInstance()) renderer->SetDirty();
        co_await NextFrame{};
    }
}

double WorldGenerator::GenerationCpuSeconds() const {
    return (terrainGenerator ? terrainGenerator->cpuSeconds : 0.0) + stats.treeCpu;
}
