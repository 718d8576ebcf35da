// Chunk meshing and the road of an edit on a small hilly world: 3x3 chunk
// columns of stone hills, a sea at y 38 and plants, lit as the streamer does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "light/ChunkSunLightComputer.h"
#include "light/WorldEdit.h"
#include "mesh/ChunkBuilder.h"
#include "support/TestWorld.h"
#include "world/ColumnMap.h"

namespace {

constexpr int SEA = 38;

int Height(int x, int z) {
    return 36 + int(std::lround(6 * std::sin(x * 0.35) + 5 * std::sin(z * 0.27 + 1) +
                                3 * std::sin((x + z) * 0.6)));
}

unsigned Hash(int x, int z) { return unsigned(x * 73856093) ^ unsigned(z * 19349663); }

struct HillWorld : TestWorld {
    ColumnMap columns;
    Chunk* surface = nullptr;  // a chunk the hills cut through

    HillWorld() {
        for (int z = -16; z < 32; ++z)
            for (int x = -16; x < 32; ++x) {
                int h = Height(x, z);
                for (int y = 0; y <= h; ++y) map->SetBlock(stone, x, y, z);
                for (int y = h + 1; y <= SEA; ++y) map->SetBlock(water, x, y, z);
                if (h < SEA) continue;
                unsigned r = Hash(x, z) % 29;
                if (r < 4) map->SetBlock(plant, x, h + 1, z);
                if (r == 5) map->SetBlock(cactus, x, h + 1, z), map->SetBlock(cactus, x, h + 2, z);
            }
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx) {
                columns.SetBuilt(cx, cz);
                ChunkSunLightComputer::ComputeRays(*map, cx, cz);
                ChunkSunLightComputer::Scatter(*map, columns, cx, cz);
            }
        Vector3i min = map->GetChunks().GetMin(), max = map->GetChunks().GetMax();
        for (int cz = min.z; cz < max.z; ++cz)
            for (int cy = min.y; cy < max.y; ++cy)
                for (int cx = min.x; cx < max.x; ++cx) map->SetDirty({cx, cy, cz});
        Frame();
        surface = map->GetChunk({0, 2, 0});
    }
};

HillWorld& World() {
    static HillWorld world;
    return world;
}

// The mesh's faces, and the microseconds one face took: a plain number, so
// that it prints without a time unit of its own.
void CountFaces(benchmark::State& state, const Mesh& mesh,
                std::chrono::steady_clock::duration took) {
    const double faces = double(mesh.vertexCount() / 4);
    state.counters["faces"] = faces;
    const double runs = double(state.iterations());
    const double us = std::chrono::duration<double, std::micro>(took).count();
    state.counters["us_per_face"] = faces > 0 && runs > 0 ? us / (runs * faces) : 0.0;
}

void BM_ChunkBuild(benchmark::State& state) {
    Chunk& chunk = *World().surface;
    auto mesh = ChunkBuilder::BuildChunk(nullptr, chunk);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        mesh = ChunkBuilder::BuildChunk(std::move(mesh), chunk);
        benchmark::DoNotOptimize(mesh.get());
    }
    CountFaces(state, *mesh, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_ChunkBuild)->Unit(benchmark::kMicrosecond);

void BM_ChunkBuildLighting(benchmark::State& state) {
    Chunk& chunk = *World().surface;
    auto mesh = ChunkBuilder::BuildChunk(nullptr, chunk);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bool ok = ChunkBuilder::BuildChunkLighting(*mesh, chunk);
        benchmark::DoNotOptimize(ok);
    }
    CountFaces(state, *mesh, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_ChunkBuildLighting)->Unit(benchmark::kMicrosecond);

// One edit plus the next frame, in which every marked renderer rebuilds; the
// undo runs untimed.
void TimeEdit(benchmark::State& state, const Block* placed, Vector3i pos) {
    HillWorld& w = World();
    BlockData before = w.map->GetBlock(pos);
    // How many chunks the edit marks, as counters.
    SetBlockAndRecompute(*w.map, BlockData(placed), pos);
    int full = 0, light = 0;
    for (auto* r : w.engine.scene().FindObjectsOfType<ChunkRenderer>())
        full += r->dirty(), light += !r->dirty() && r->lightDirty();
    state.counters["full_rebuilds"] = full;
    state.counters["light_rebuilds"] = light;
    w.Frame();
    SetBlockAndRecompute(*w.map, before, pos);
    w.Frame();
    for (auto _ : state) {
        SetBlockAndRecompute(*w.map, BlockData(placed), pos);
        w.Frame();
        state.PauseTiming();
        SetBlockAndRecompute(*w.map, before, pos);
        w.Frame();
        state.ResumeTiming();
    }
}

// Argument 0: the middle of a chunk column; 1: a chunk corner, where an edit
// touches the most chunks.
int EditColumn(const benchmark::State& state) { return state.range(0) == 0 ? 8 : 0; }

void BM_EditRemoveTopBlock(benchmark::State& state) {
    int c = EditColumn(state);
    TimeEdit(state, nullptr, {c, Height(c, c), c});
}
BENCHMARK(BM_EditRemoveTopBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_EditPlaceLamp(benchmark::State& state) {
    int c = EditColumn(state);
    TimeEdit(state, World().lamp, {c, Height(c, c) + 1, c});
}
BENCHMARK(BM_EditPlaceLamp)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
