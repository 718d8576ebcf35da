#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "generation/ColumnBatch.h"
#include "generation/ColumnJob.h"
#include "generation/ColumnLoader.h"
#include "generation/ColumnSearch.h"
#include "generation/TerrainGenerator.h"
#include "generation/TreeGenerator.h"
#include "services/WorkerPool.h"
#include "world/ColumnEdits.h"
#include "world/ColumnMap.h"

class ChunkMeshes;
class GameObject;
class Map;

// Makes the world appear around the player. First the 113 columns within
// radius 6 of the origin behind the loading screen, then every column within
// the view distance of the player's column, nearest first. Columns are
// generated on worker threads (or inline within a time budget) and committed
// strictly in the order they were taken on, so a seed makes the same world
// whatever the thread timing: with threads, a worker commits runs of them
// into a copy of their neighbourhood and the main thread copies the result
// in (ColumnBatch); without, the main thread commits them in place. Columns beyond the view
// distance + 2 are unloaded; the player's edits are kept and come back with
// the column. Sits on the map's object; the scene's LoadState says when
// loading has ended.
class WorldGenerator : public Component {
public:
    static constexpr int START_RADIUS = 6;
    static constexpr int LOADED_COLUMNS = 54;  // loading ends above this many lit columns
    static constexpr int MEMORY_FRAMES = 400;  // free memory every this many frames
    static constexpr int DEFAULT_VIEW_DISTANCE = 6;
    static constexpr int MIN_VIEW_DISTANCE = 1, MAX_VIEW_DISTANCE = 16;
    static constexpr int UNLOAD_MARGIN = 2;  // columns kept past the view distance
    static constexpr double FRAME_BUDGET_S =
        0.0015;  // commits per frame; snapshots and unloads come on top
    // With threads, the main thread's share of the batches a frame lands:
    // more while the first view disc fills (a window is still showing the
    // world come in), less once it stands, so that walking frames stay short.
    static constexpr double FILL_BUDGET_S = 0.0025;
    static constexpr double WALK_BUDGET_S = 0.0008;
    // Once it stands, the mesh snapshots a frame takes (see ChunkMeshes).
    static constexpr double WALK_SNAPSHOT_BUDGET_S = 0.00025;
    static constexpr int UNLOADS_PER_FRAME = 4;
    static constexpr int COLUMNS_PER_FRAME = 1;  // commits per frame when paced by frames
    // Columns under way at most. The same for every thread count, so that
    // which columns are taken on when never depends on the threads.
    static constexpr size_t IN_FLIGHT = 32;
    // Columns a worker commits in one go, at most (ColumnBatch).
    static constexpr size_t BATCH_COLUMNS = 16;

    // Scene data.
    Ref<GameObject> controlsRig;
    Ref<GameObject> loading;
    // What the game does once its world has loaded (the rating prompt); once per generator.
    std::function<void()> onLoadEnd;
    // Settings; Awake takes the engine's view distance and threads
    // (GameSettings) if given. threads 0 runs generation inline on the main thread.
    int viewDistance = DEFAULT_VIEW_DISTANCE;
    int threads = -1;  // -1: WorkerPool::DefaultThreads()
    // Paced by frames (WorldPacing::Frames, the default): each frame
    // commits the next COLUMNS_PER_FRAME columns, waiting for them if need
    // be, so a run with a fixed frame time plays out the same on any machine
    // and thread count. Paced by time (Budget, the windowed game): each
    // frame commits what is finished within FRAME_BUDGET_S; with threads it
    // lands the batch posted last frame and posts the next (FILL_BUDGET_S,
    // WALK_BUDGET_S).
    bool pacedByFrames = true;

    ~WorldGenerator() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Ends the loading screen.
    void EndLoading(GameObject* loading, GameObject* controlsRig);

    // The column of a world position (Scene::WorldPosition; truncated toward
    // zero, then shifted by 4).
    static Vector3i CameraColumn(double x, double z);
    // Fog and far clip for a view distance: the edge of the columns that are
    // always built around the player.
    static float FogDistance(int viewDistance);
    // Streams `columns` around the player from the next frame on (clamped
    // to the allowed range); the main camera's fog follows.
    void SetViewDistance(int columns);

    // Built, lit and every chunk mesh made: safe to stand in or walk into.
    bool IsColumnReady(int cx, int cz) const;
    bool IsColumnBuilt(int cx, int cz) const { return columnMap->IsBuiltConst(cx, cz); }

    Map* GetMap() const { return map; }
    ColumnMap& GetColumnMap() { return *columnMap; }
    ColumnEdits& GetEdits() { return edits; }
    const ColumnEdits& GetEdits() const { return edits; }
    TerrainGenerator* GetTerrainGenerator() const { return terrainGenerator.get(); }
    const std::vector<std::unique_ptr<TreeGenerator>>& GetTreeGenerators() const {
        return treeGenerator;
    }
    int GetTimeLoading() const { return time_loading; }
    int GetLoadEndCount() const { return loadEndCount; }
    int GetThreads() const { return pool ? pool->threads() : 0; }
    // Columns taken on and not yet committed.
    int GetPending() const { return int(pending.size()); }
    // Every column the player needs is built: nothing taken on, none missing.
    bool IsIdle() const { return pending.empty() && searchExhausted && startColumnsLeft == 0; }
    // Columns built now.
    int GetColumnsLoaded() const { return columnsLoaded; }

    // The last columns committed or unloaded, in order, for those who
    // follow the built columns without looking at each: the n-th (from 0)
    // sits at n % SIZE while it is among the last SIZE.
    struct ColumnLog {
        static constexpr int SIZE = 256;
        std::array<std::pair<int, int>, SIZE> columns{};
        int64_t count = 0;
        void Add(int cx, int cz) { columns[size_t(count++ % SIZE)] = {cx, cz}; }
        // Whether every entry from the `seen`-th on is still held.
        bool Holds(int64_t seen) const { return seen >= 0 && count - seen <= SIZE; }
        std::pair<int, int> At(int64_t n) const { return columns[size_t(n % SIZE)]; }
    };
    const ColumnLog& GetCommits() const { return commitLog; }
    const ColumnLog& GetUnloads() const { return unloadLog; }

    // Figures for the report.
    struct Stats {
        int columnsBuilt = 0;                  // commits, reloads included
        int columnsUnloaded = 0;               // unloads
        int columnsLanded = 0;                 // committed by a worker (ColumnBatch)
        int batchesInPlace = 0;                // batches not exact, committed in place
        int64_t framesUnbuiltUnderPlayer = 0;  // after load_end
        std::optional<int64_t> loadEndFrame;   // frame of EndLoading
        std::optional<double> loadEndSeconds;  // wall clock from Awake to EndLoading
        // Wall clock from Awake until every column of the view disc was first
        // built and meshed after loading; unset if the player moved first.
        std::optional<double> viewFilledSeconds;
        double lightingCpu = 0;  // sun rays, first scatter
        double treeCpu = 0;      // inside generationCpu since columns generate whole
        double generationCpu = 0;
        double commitCpu = 0;
    };
    const Stats& GetStats() const { return stats; }
    double GenerationCpuSeconds() const { return stats.generationCpu; }

private:
    // Takes on columns until enough are under way, nearest first.
    void TakeOnColumns(Vector3i centre, int radius);
    // Commits finished columns in the order they were taken on, within `deadline`.
    void CommitColumns(WorkerPool::Clock::time_point deadline);
    void Commit(ColumnJob& job);
    // What every commit ends with, in place or landed from a batch.
    void Committed(ColumnJob& job);
    // Hands the first `count` pending columns (generated) to a worker to commit.
    void PostBatch(size_t count);
    // Waits for the batch under way and lands it: copied in, or committed in
    // place if it was not exact. Whatever changes the world first lands it.
    void LandBatch();
    // Lands the batch first if it copied a column in [x0, x1] x [z0, z1].
    void LandBatchOver(int x0, int z0, int x1, int z1);
    void UnloadFarColumns(Vector3i centre);
    // Every column within the view distance of `centre` built and meshed.
    bool ViewMeshed(Vector3i centre) const;
    // After every frame's updates: puts in the meshes the workers made.
    Routine FinishMeshes();
    void LetGoOfWorkers();
    // The player's column, or the origin while the start disc is laid out.
    std::optional<Vector3i> PlayerColumn() const;

    Map* map = nullptr;
    std::unique_ptr<ColumnMap> columnMap = std::make_unique<ColumnMap>();
    std::unique_ptr<TerrainGenerator> terrainGenerator;
    std::vector<std::unique_ptr<TreeGenerator>> treeGenerator;
    std::unique_ptr<ColumnGenerator> generator;
    std::unique_ptr<ColumnLoader> loader;
    ColumnEdits edits;
    Ref<ChunkMeshes> meshes;     // the map's, lent the pool's threads for meshing
    WorkerPool* pool = nullptr;  // the engine's; drained when the generator goes
    std::deque<std::shared_ptr<ColumnJob>> pending;  // taken on, in order
    std::shared_ptr<ColumnBatch> batch;              // the first pending, being committed
    std::set<std::pair<int, int>> takenOn;           // pending, as a set
    int startColumnsLeft = 0;                        // start disc columns not yet taken on
    bool searchExhausted = false;                    // the last search found no column to take on
    ColumnSearch search;
    // The last unload look: from where, how far it kept, and whether it left
    // nothing far; the columns committed since.
    bool unloadsClean = false;
    Vector3i unloadCentre;
    int unloadKeep = 0;
    std::vector<std::pair<int, int>> committedSinceUnloadCheck;
    std::optional<Vector3i> fillColumn;  // the player's column when loading ended
    bool filled = false;                 // idle once after loading: the first disc stands
    int columnsLoaded = 0;
    int time_loading = 0;
    int loadEndCount = 0;
    double meshSecondsPerColumn = 0.0005;  // running estimate for the budget
    double landSecondsPerColumn = 0.0001;  // the same for copying a batch out and in
    double postSeconds = 0;                // copying the batch under way out
    double lastMeshSeconds = 0;
    int committedLastFrame = 0;
    double awakeWall = 0;
    Ref<GameObject> player;
    Stats stats;
    ColumnLog commitLog, unloadLog;
};
