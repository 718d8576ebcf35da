// World generation: one chunk column through the whole pipeline, and the
// start-up load of the Game scene as the player gets it.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "generation/TerrainGenerator.h"
#include "generation/TreeGenerator.h"
#include "generation/WorldGenerator.h"
#include "light/ChunkSunLightComputer.h"
#include "mesh/ChunkMeshes.h"
#include "mesh/ChunkRenderer.h"
#include "scenes/GameScene.h"
#include "services/CpuClock.h"
#include "support/QuietConfig.h"
#include "world/BlockSet.h"
#include "world/BlockSetLoader.h"
#include "world/ColumnMap.h"
#include "world/Map.h"

namespace {

// Runs a routine without frames: its waits only pause it.
void RunNow(Routine routine) {
    Routine::Handle h = routine.Release();
    while (!h.done()) h.resume();
    auto error = h.promise().error;
    h.destroy();
    if (error) std::rethrow_exception(error);
}

// The bundled block set, a map, and the generators the streamer would own.
struct Pipeline {
    Pipeline() : engine(QuietConfig()) {
        engine.scene().Build([&] {
            GameObject& o = engine.scene().CreateObject("Map");
            LoadBlockSet(o.AddComponent<BlockSet>(), BlockSetPath(engine));
            map = &o.AddComponent<Map>();
            o.AddComponent<ChunkMeshes>();
        });
        terrain = std::make_unique<TerrainGenerator>(*map);
        tree = std::make_unique<TreeGenerator>(*map);
        // Columns in the start-up order, so that each has the neighbours it has in play.
        ColumnMap order;
        while (auto c = order.GetClosestEmptyColumn(0, 0, WorldGenerator::START_RADIUS)) {
            order.SetBuilt(c->x, c->z);
            discs.push_back(*c);
        }
    }

    // Terrain, tree, sun rays, first scatter, plants, meshes of every chunk.
    int Column(int cx, int cz) {
        columns.SetBuilt(cx, cz);
        RunNow(terrain->Generate(cx, cz));
        const int x = cx * 16 + 8, z = cz * 16 + 8;
        tree->Generate(x, map->GetMaxY(x, z) + 1, z);
        ChunkSunLightComputer::ComputeRays(*map, cx, cz);
        ChunkSunLightComputer::Scatter(*map, columns, cx, cz);
        terrain->GeneratePlants(cx, cz);
        int chunks = 0;
        const List3D<Chunk>& list = map->GetChunks();
        for (int cy = list.GetMinY(); cy < list.GetMaxY(); ++cy)
            if (Chunk* chunk = map->GetChunk(Vector3i(cx, cy, cz))) {
                ChunkMeshes::RendererInstance(*chunk).Build();
                ++chunks;
            }
        return chunks;
    }

    Engine engine;
    Map* map = nullptr;
    ColumnMap columns;
    std::unique_ptr<TerrainGenerator> terrain;
    std::unique_ptr<TreeGenerator> tree;
    std::vector<Vector3i> discs;
};

void BM_GenerateColumn(benchmark::State& state) {
    auto pipeline = std::make_unique<Pipeline>();
    size_t next = 0;
    int64_t chunks = 0, columns = 0;
    for (auto _ : state) {
        if (next == pipeline->discs.size()) {
            // A fresh world once the disc is full.
            state.PauseTiming();
            pipeline = std::make_unique<Pipeline>();
            next = 0;
            state.ResumeTiming();
        }
        const Vector3i c = pipeline->discs[next++];
        chunks += pipeline->Column(c.x, c.z);
        ++columns;
    }
    state.counters["chunks_per_column"] = double(chunks) / double(std::max<int64_t>(columns, 1));
}
BENCHMARK(BM_GenerateColumn)->Unit(benchmark::kMicrosecond);

// First light (sun rays and first scatter) of the 113 start-up columns, each
// generated untimed just before it is lit, in the start-up order.
void BM_FirstLight(benchmark::State& state) {
    for (auto _ : state) {
        Pipeline pipeline;
        double seconds = 0;
        for (const Vector3i c : pipeline.discs) {
            pipeline.columns.SetBuilt(c.x, c.z);
            RunNow(pipeline.terrain->Generate(c.x, c.z));
            const int x = c.x * 16 + 8, z = c.z * 16 + 8;
            pipeline.tree->Generate(x, pipeline.map->GetMaxY(x, z) + 1, z);
            const double start = ThreadCpuSeconds();
            ChunkSunLightComputer::ComputeRays(*pipeline.map, c.x, c.z);
            ChunkSunLightComputer::Scatter(*pipeline.map, pipeline.columns, c.x, c.z);
            seconds += ThreadCpuSeconds() - start;
            pipeline.terrain->GeneratePlants(c.x, c.z);
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_FirstLight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

double PeakRssMiB() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0;
}

// The Game scene from its first frame until all 113 start-up columns have
// their meshes: CPU time of the frames (not of loading the block set).
void BM_StartupLoad(benchmark::State& state) {
    double maxFrameMs = 0, frames = 0;
    for (auto _ : state) {
        Engine engine(QuietConfig());
        std::unique_ptr<Backend> backend = CreateHeadlessBackend();  // the GUI runs as in the game
        engine.SetBackend(backend.get());
        engine.RegisterScene("Game", [](Scene& s) { BuildGameScene(s); });
        engine.LoadScene("Game");
        const WorldGenerator* streamer = engine.scene().FindObjectOfType<WorldGenerator>();
        const double start = ThreadCpuSeconds();
        int frame = 0;
        for (; streamer->GetStats().columnsBuilt < 113 && frame < 10000; ++frame) {
            const double f0 = ThreadCpuSeconds();
            engine.Frame(1.0 / 60.0);
            maxFrameMs = std::max(maxFrameMs, (ThreadCpuSeconds() - f0) * 1000.0);
        }
        engine.Frame(1.0 / 60.0);  // the last renderers build their meshes
        state.SetIterationTime(ThreadCpuSeconds() - start);
        frames = frame;
    }
    state.counters["max_frame_ms"] = maxFrameMs;
    state.counters["frames"] = frames;
    state.counters["peak_rss_mib"] = PeakRssMiB();
}
BENCHMARK(BM_StartupLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
