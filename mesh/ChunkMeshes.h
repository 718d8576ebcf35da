#pragma once
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "world/ChunkChanges.h"

class ChunkRenderer;
class Map;
class WorkerPool;

// The map's chunk meshes: one renderer object per shown chunk (see
// mesh/ChunkRenderer.h), made when the chunk's cells are first reported
// changed and freed with the chunk. Sits beside the Map on its object and
// hears the map's changes (world/ChunkChanges.h), and keeps the builds
// under way on workers (see services/WorkerPool.h for the thread rules).
class ChunkMeshes : public Component, public ChunkChanges {
public:
    // Registers with the Map on its object, which must come first.
    void Awake() override;
    void OnDestroy() override;

    // The meshes beside `map`, or nullptr.
    static ChunkMeshes* Of(const Map& map);

    // The chunk's renderer; nullptr before its first change or once its
    // object is going (a mark set on it now would be lost with it).
    static ChunkRenderer* Renderer(const Chunk& chunk);
    // The renderer, made first if absent.
    static ChunkRenderer& RendererInstance(Chunk& chunk);

    void CellsChanged(Chunk& chunk) override;
    void LightChanged(Chunk& chunk) override;
    View ViewOf(const Chunk& chunk) const override;
    bool RebuildPending(const Chunk& chunk) const override;
    void ChunkUnloading(Chunk& chunk) override;

    // Where full rebuilds go; none (or no threads): built in Update. The
    // world streamer lends its pool while frames keep to a time budget.
    void SetWorkers(WorkerPool* workers) { workers_ = workers; }
    WorkerPool* workers() const { return workers_; }
    void BuildStarted(ChunkRenderer& renderer);
    // Installs the meshes the workers have finished; with `wait`, waits for
    // every one under way first, so that all rebuilds started in a frame are
    // shown by its end whatever the thread timing.
    void FinishBuilds(bool wait);
    // The workers are going: builds under way are dropped and their
    // renderers marked to build again in Update.
    void AbandonBuilds();

    // CPU seconds spent in this map's rebuilds, for the report.
    double cpuSeconds = 0;
    // Main-thread seconds a frame's worker builds may spend taking their
    // snapshots (0: no limit); builds past it wait for the next frame, so a
    // column crossing that dirties a hundred chunks spreads over frames.
    // The first build of a frame always starts.
    double snapshotBudgetSeconds = 0;
    bool MayStartBuild();

private:
    Ref<Map> map_;
    WorkerPool* workers_ = nullptr;
    std::vector<Ref<ChunkRenderer>> building_;
    int64_t budgetFrame_ = -1;
    double budgetFrom_ = 0;  // cpuSeconds when this frame's first build asked
};
