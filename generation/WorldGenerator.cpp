#include "generation/WorldGenerator.h"
#include "generation/LoadState.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Tags.h"
#include "light/ChunkSunLightComputer.h"
#include "mesh/ChunkMeshes.h"
#include "services/CpuClock.h"
#include "world/BlockSet.h"
#include "world/ChunkCoords.h"
#include "world/Map.h"

namespace {
using Clock = WorkerPool::Clock;

double WallSeconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

constexpr double SMOOTHING = 0.2;  // weight of a new sample in the running estimates
constexpr int MAX_THREADS = 64;
constexpr size_t MAX_UNCHECKED_COMMITS = 256;
}  // namespace

void WorldGenerator::Awake() {
    awakeWall = WallSeconds();
    // A new world is loading: what waits for the end of loading waits again.
    LoadState::In(scene()).ended = false;
    loadEndCount = 0;
    if (GameObject* p = scene().FindWithTag(Tag::Player)) player = p->ref();
    time_loading = 0;
    const GameSettings& settings = engine().settings();
    if (settings.viewDistance)
        viewDistance = std::clamp(*settings.viewDistance, MIN_VIEW_DISTANCE, MAX_VIEW_DISTANCE);
    if (settings.threads) threads = std::clamp(*settings.threads, -1, MAX_THREADS);
    if (settings.pacing) pacedByFrames = *settings.pacing == WorldPacing::Frames;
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
    std::vector<ColumnGenerator::TreeKind> kinds;
    if (!w.empty() && !l.empty()) {
        const size_t n = std::max(w.size(), l.size());
        for (size_t i = 0; i < n; ++i) {
            treeGenerator.push_back(
                std::make_unique<TreeGenerator>(*map, w[i % w.size()], l[i % l.size()]));
            kinds.push_back({w[i % w.size()], l[i % l.size()]});
        }
    }
    // Drawn after the noise, so a seed fixes both; every column's tree
    // follows from it and the column alone.
    const uint64_t worldSeed = uint64_t(uint32_t(engine().random.Range(0, INT32_MAX))) << 31 ^
                               uint64_t(uint32_t(engine().random.Range(0, INT32_MAX)));
    generator = std::make_unique<ColumnGenerator>(*terrainGenerator, std::move(kinds),
                                                  map->GetBlockSet(), worldSeed);
    loader = std::make_unique<ColumnLoader>(*map, *columnMap, edits, *terrainGenerator);
    map->SetEditLog(&edits);
    edits.onFirstEdit = [loader = loader.get()](int cx, int cz) { loader->KeepGrass(cx, cz); };
    // An edit's light repair reaches 15 cells, and reads two further.
    edits.beforeEdit = [this](Vector3i p) {
        constexpr int REACH = 17;
        LandBatchOver(ChunkOf(p.x - REACH), ChunkOf(p.z - REACH), ChunkOf(p.x + REACH),
                      ChunkOf(p.z + REACH));
    };
    if (auto* m = gameObject().GetComponent<ChunkMeshes>()) meshes = m->ref<ChunkMeshes>();
    pool = &engine().Workers(threads < 0 ? WorkerPool::DefaultThreads() : threads);
    // Meshes go to the workers when frames keep to a time budget; a run
    // paced by frames builds them in place, which costs no more than
    // waiting for them would.
    if (pool->threads() > 0 && !pacedByFrames && meshes) {
        meshes->SetWorkers(pool);
        StartCoroutine(FinishMeshes());
    }

    for (int z = -START_RADIUS; z <= START_RADIUS; ++z)
        for (int x = -START_RADIUS; x <= START_RADIUS; ++x)
            if (x * x + z * z <= START_RADIUS * START_RADIUS) ++startColumnsLeft;
}

void WorldGenerator::Start() { SetViewDistance(viewDistance); }

void WorldGenerator::SetViewDistance(int columns) {
    viewDistance = std::clamp(columns, MIN_VIEW_DISTANCE, MAX_VIEW_DISTANCE);
    if (GameObject* o = scene().FindWithTag(Tag::MainCamera))
        if (Camera* camera = o->GetComponent<Camera>()) camera->farClip = FogDistance(viewDistance);
}

WorldGenerator::~WorldGenerator() { LetGoOfWorkers(); }

void WorldGenerator::OnDestroy() {
    if (map) map->SetEditLog(nullptr);
    LetGoOfWorkers();
}

void WorldGenerator::LetGoOfWorkers() {
    ChunkMeshes* m = meshes.get();
    const bool meshing = pool && m && m->workers() == pool;
    if (meshing) m->SetWorkers(nullptr);
    if (pool) pool->Drain();  // no job outlives the generator it reads
    pool = nullptr;
    batch.reset();
    if (meshing) m->AbandonBuilds();
}

Routine WorldGenerator::FinishMeshes() {
    for (;;) {
        co_await NextFrame{};
        if (ChunkMeshes* m = meshes.get()) m->FinishBuilds(false);
    }
}

float WorldGenerator::FogDistance(int viewDistance) {
    constexpr float MINIMUM = 16.0f, INSET = 12.0f;
    return std::max(MINIMUM, float(viewDistance * Chunk::SIZE_X) - INSET);
}

void WorldGenerator::Update() {
    if (engine().time.frameCount % MEMORY_FRAMES == 0) engine().UnloadUnusedAssets();
    // The loading screen answers the columns lit in earlier frames, so it
    // goes in the first update after the 55th column's lighting step.
    if (time_loading > LOADED_COLUMNS) {
        if (loadEndCount == 0) {
            EndLoading(loading.get(), controlsRig.get());
            loadEndCount++;
        }
    } else {
        if (GameObject* o = loading.get()) o->SetActive(true);
        if (GameObject* o = controlsRig.get()) o->SetActive(false);
    }
    if (map && pool) {
        const Clock::time_point start = Clock::now();
        const std::optional<Vector3i> at = PlayerColumn();
        // The first disc is around the player's start (held still meanwhile).
        if (startColumnsLeft > 0)
            TakeOnColumns(at.value_or(Vector3i::zero), START_RADIUS);
        else if (at)
            TakeOnColumns(*at, viewDistance);
        CommitColumns(start + WorkerPool::Seconds(FRAME_BUDGET_S));
        // Counted by this streamer itself: what follows runs once its own
        // loading has ended.
        if (at && loadEndCount > 0) {
            UnloadFarColumns(*at);
            if (!IsColumnBuilt(at->x, at->z)) ++stats.framesUnbuiltUnderPlayer;
            // Looked for only while the player stays in the column where
            // loading ended and nothing is left to take on: a few frames. A
            // walk leaves it unset rather than scan the disc every frame.
            if (!fillColumn) fillColumn = *at;
            if (!filled && IsIdle()) {
                filled = true;
                if (ChunkMeshes* m = meshes.get())
                    m->snapshotBudgetSeconds = WALK_SNAPSHOT_BUDGET_S;
            }
            if (!stats.viewFilledSeconds && *fillColumn == *at && IsIdle() && ViewMeshed(*at))
                stats.viewFilledSeconds = WallSeconds() - awakeWall;
        }
    }
}

void WorldGenerator::EndLoading(GameObject* loading, GameObject* controlsRig) {
    if (loading) loading->SetActive(false);
    LoadState::In(scene()).ended = true;
    stats.loadEndFrame = engine().time.frameCount;
    stats.loadEndSeconds = WallSeconds() - awakeWall;
    if (controlsRig) controlsRig->SetActive(true);
    if (onLoadEnd) onLoadEnd();
}

Vector3i WorldGenerator::CameraColumn(double x, double z) {
    return Vector3i(ChunkOf(int(x)), 0, ChunkOf(int(z)));
}

std::optional<Vector3i> WorldGenerator::PlayerColumn() const {
    const GameObject* p = player.get();
    if (!p) p = scene().FindWithTag(Tag::MainCamera);
    if (!p) return std::nullopt;
    const glm::dvec3 pos = scene().WorldPosition(p->transform().position());
    return CameraColumn(pos.x, pos.z);
}

bool WorldGenerator::IsColumnReady(int cx, int cz) const {
    return loader && loader->IsMeshed(cx, cz);
}

void WorldGenerator::TakeOnColumns(Vector3i centre, int radius) {
    searchExhausted = false;
    while (pending.size() < IN_FLIGHT) {
        // The nearest column neither built nor under way. The 3x3 around the
        // centre always counts, so the player never waits for a column
        // outside a small view distance.
        const std::optional<Vector3i> best = search.Next(centre, radius, [&](Vector3i c) {
            return columnMap->IsBuiltConst(c.x, c.z) || takenOn.count({c.x, c.z}) > 0;
        });
        if (!best) {
            searchExhausted = true;
            return;
        }
        auto job = std::make_shared<ColumnJob>();
        job->cx = best->x;
        job->cz = best->z;
        pending.push_back(job);
        takenOn.insert({best->x, best->z});
        if (startColumnsLeft > 0) --startColumnsLeft;
        pool->Post([job, generator = generator.get()] { generator->Generate(*job); });
    }
}

void WorldGenerator::CommitColumns(Clock::time_point deadline) {
    // What the renderers spent building last frame's columns teaches the
    // estimate that keeps this frame's commits within the budget.
    const double meshNow = meshes ? meshes->cpuSeconds : 0;
    if (committedLastFrame > 0)
        meshSecondsPerColumn +=
            SMOOTHING * ((meshNow - lastMeshSeconds) / committedLastFrame - meshSecondsPerColumn);
    lastMeshSeconds = meshNow;
    committedLastFrame = 0;

    if (pacedByFrames) {
        for (int n = 0; n < COLUMNS_PER_FRAME && !pending.empty(); ++n) {
            std::shared_ptr<ColumnJob> job = pending.front();
            // Without threads the front job is the first queued: run it here.
            while (!job->done.load(std::memory_order_acquire))
                if (pool->RunInline(Clock::now()) == 0) std::this_thread::yield();
            if (pool->threads() > 0) {
                // The same commit as in place, by the batch path, landed at once.
                PostBatch(1);
                LandBatch();
                continue;
            }
            pending.pop_front();
            takenOn.erase({job->cx, job->cz});
            Commit(*job);
            ++committedLastFrame;
        }
        return;
    }
    if (pool->threads() > 0) {
        // One batch under way at a time: what lands this frame was posted
        // last frame, and the next run of generated columns goes out now.
        if (batch && batch->done.load(std::memory_order_acquire)) LandBatch();
        if (!batch) {
            // As many as the main thread can copy in and mesh within the budget.
            const size_t most = std::clamp(size_t((filled ? WALK_BUDGET_S : FILL_BUDGET_S) /
                                                  (landSecondsPerColumn + meshSecondsPerColumn)),
                                           size_t(1), BATCH_COLUMNS);
            size_t ready = 0;
            while (ready < std::min(pending.size(), most) &&
                   pending[ready]->done.load(std::memory_order_acquire))
                ++ready;
            if (ready > 0) PostBatch(ready);
        }
        return;
    }
    {
        // Inline generation of the next columns in line, leaving room for
        // committing at least one.
        pool->RunInline(deadline - WorkerPool::Seconds(meshSecondsPerColumn));
    }
    while (!pending.empty() && pending.front()->done.load(std::memory_order_acquire)) {
        const auto meshReserve =
            WorkerPool::Seconds(meshSecondsPerColumn * (committedLastFrame + 1));
        if (committedLastFrame > 0 && Clock::now() + meshReserve > deadline) break;
        std::shared_ptr<ColumnJob> job = pending.front();
        pending.pop_front();
        takenOn.erase({job->cx, job->cz});
        Commit(*job);
        ++committedLastFrame;
    }
}

void WorldGenerator::Commit(ColumnJob& job) {
    {
        CpuScope cpu(stats.commitCpu);
        loader->CommitCells(job);
    }
    job.cells.reset();
    {
        CpuScope cpu(stats.lightingCpu);
        loader->Light(job.cx, job.cz);
    }
    Committed(job);
}

void WorldGenerator::PostBatch(size_t count) {
    const double start = ThreadCpuSeconds();
    std::vector<std::shared_ptr<ColumnJob>> jobs(pending.begin(), pending.begin() + long(count));
    batch = std::make_shared<ColumnBatch>(std::move(jobs), *map, *columnMap, edits);
    postSeconds = ThreadCpuSeconds() - start;
    // Ahead of generation: the main thread waits for it.
    pool->PostFirst([b = batch, terrain = terrainGenerator.get()] { b->Run(*terrain); });
}

void WorldGenerator::LandBatch() {
    if (!batch) return;
    while (!batch->done.load(std::memory_order_acquire))
        if (pool->RunInline(Clock::now()) == 0) std::this_thread::yield();
    std::shared_ptr<ColumnBatch> landing = std::move(batch);
    stats.commitCpu += landing->CommitCpuSeconds();
    stats.lightingCpu += landing->LightingCpuSeconds();
    const bool exact = landing->Exact();
    const double start = ThreadCpuSeconds();
    if (exact) {
        CpuScope cpu(stats.commitCpu);
        landing->Land(*map, *loader);
    } else {
        ++stats.batchesInPlace;
    }
    for (const std::shared_ptr<ColumnJob>& job : landing->Jobs()) {
        pending.pop_front();
        takenOn.erase({job->cx, job->cz});
        if (exact) {
            Committed(*job);
            ++stats.columnsLanded;
        } else {
            Commit(*job);  // light reached past the copy: in place, as without threads
        }
        ++committedLastFrame;
    }
    const double perColumn =
        (postSeconds + ThreadCpuSeconds() - start) / double(landing->Jobs().size());
    landSecondsPerColumn += SMOOTHING * (perColumn - landSecondsPerColumn);
    // The copy goes on a worker, soon: freeing it is no work for a frame, and
    // a low job would wait as long as columns stream.
    pool->Post([landing = std::move(landing)] {});
}

void WorldGenerator::LandBatchOver(int x0, int z0, int x1, int z1) {
    if (!batch) return;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            if (batch->Covers(x, z)) {
                LandBatch();
                return;
            }
}

void WorldGenerator::Committed(ColumnJob& job) {
    stats.generationCpu += job.cpuSeconds;
    time_loading += 1;
    loader->DirtyRenderers(job.cx, job.cz);
    if (unloadsClean) {
        committedSinceUnloadCheck.push_back({job.cx, job.cz});
        // Long without a look (no player): the next look is a full one.
        if (committedSinceUnloadCheck.size() > MAX_UNCHECKED_COMMITS) {
            unloadsClean = false;
            committedSinceUnloadCheck.clear();
        }
    }
    stats.columnsBuilt += 1;
    commitLog.Add(job.cx, job.cz);
    ++columnsLoaded;
}

bool WorldGenerator::ViewMeshed(Vector3i centre) const {
    const int r = viewDistance;
    for (int dz = -r; dz <= r; ++dz)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dz * dz <= r * r && !loader->IsMeshed(centre.x + dx, centre.z + dz))
                return false;
    return true;
}

void WorldGenerator::UnloadFarColumns(Vector3i centre) {
    const int keep = viewDistance + UNLOAD_MARGIN;
    auto isFar = [&](int x, int z) {
        const int dx = x - centre.x, dz = z - centre.z;
        return dx * dx + dz * dz > keep * keep;
    };
    // Nothing was left far at the last look from here: only the columns
    // committed since (and the ring they touched) can be far now.
    if (unloadsClean && centre == unloadCentre && keep == unloadKeep) {
        bool any = false;
        for (const auto& [x, z] : committedSinceUnloadCheck)
            for (int dz = -1; dz <= 1 && !any; ++dz)
                for (int dx = -1; dx <= 1 && !any; ++dx) any = isFar(x + dx, z + dz);
        committedSinceUnloadCheck.clear();
        if (!any) return;
    }
    committedSinceUnloadCheck.clear();
    std::vector<std::pair<int, int>> far;
    for (const auto& [x, z] : loader->Touched()) {
        if (!isFar(x, z)) continue;
        far.push_back({x, z});
        if (int(far.size()) >= UNLOADS_PER_FRAME) break;
    }
    // Under the cap every far column goes now; at it, some may be left.
    unloadsClean = int(far.size()) < UNLOADS_PER_FRAME;
    unloadCentre = centre;
    unloadKeep = keep;
    for (const auto& [x, z] : far) LandBatchOver(x, z, x, z);  // its copy may hold one
    for (const auto& [x, z] : far) {
        const bool built = columnMap->IsBuiltConst(x, z);
        loader->Unload(x, z);
        if (built) {
            unloadLog.Add(x, z);
            ++stats.columnsUnloaded;
            --columnsLoaded;
        }
    }
    // An unbuilt column may be one the search has passed.
    if (!far.empty()) search.Restart();
}
