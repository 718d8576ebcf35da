// Far tiles: sampling one from the terrain (worker work) and making its
// geometry again from kept samples when real columns change under it
// (main-thread work, one tile per changed piece).
#include <benchmark/benchmark.h>

#include <random>

#include "generation/TerrainGenerator.h"
#include "horizon/FarPalette.h"
#include "horizon/FarTileBuilder.h"
#include "horizon/SurfaceSampler.h"
#include "support/TestWorld.h"

namespace {

struct FarFixture {
    TestWorld w{TERRAIN_BLOCKS, 3};
    TerrainGenerator terrain{*w.map};
    SurfaceSampler sampler{terrain};
    FarPalette palette{sampler.Blocks()};
};

// {level}: a cuttable tile by the real edge.
void BM_FarTileSample(benchmark::State& state) {
    FarFixture f;
    const FarTileKey key{int(state.range(0)), 1, -2, true};
    for (auto _ : state)
        benchmark::DoNotOptimize(FarTileBuilder::Sample(key, f.sampler, f.palette));
}
BENCHMARK(BM_FarTileSample)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// {level}: the tile made again with a third of its pieces cut out.
void BM_FarTileRecut(benchmark::State& state) {
    FarFixture f;
    const FarTileKey key{int(state.range(0)), 1, -2, true};
    const FarTileCells cells = FarTileBuilder::Sample(key, f.sampler, f.palette);
    const int units = FarTileBuilder::UnitsPerSide(key);
    std::mt19937 random(7);
    std::vector<bool> cut;
    for (int u = 0; u < units * units; ++u) cut.push_back(random() % 3 == 0);
    for (auto _ : state) benchmark::DoNotOptimize(FarTileBuilder::Build(key, cells, cut));
}
BENCHMARK(BM_FarTileRecut)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
