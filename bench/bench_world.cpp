// Block and light reads: the hottest paths of lighting and meshing.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "world/BlockSet.h"
#include "world/Chunk.h"
#include "world/LightMap.h"
#include "world/Map.h"
#include "world/SunLightMap.h"

namespace {

// Times single random reads of blocks and of two kinds of light store over one 128 x 128 x 64
// area. Each benchmark fills its store once, draws its positions before the loop starts, and then
// cycles through them, so the loop holds little beyond the read and its index step. The light
// heights use the same formula as the terrain.
constexpr int COLUMNS = 8;  // an 8x8-column loaded area
constexpr int SIDE = COLUMNS * 16;
constexpr int HEIGHT = 64;  // four chunk layers
// Must stay a power of two: the loops wrap their index with `& (READS - 1)`, so read 65536 takes
// position 0 again.
constexpr size_t READS = 1 << 16;

// A loaded area with hilly stone and dirt under air, like a generated surface.
struct World {
    // Declared before the map, which is given a pointer to it, so the set is destroyed after the
    // map.
    BlockSet set;
    Map map;
    World() {
        auto atlas = std::make_shared<Atlas>();
        set.SetAtlases({atlas});
        for (const char* name : {"Stone", "Dirt", "Grass"}) {
            auto cube = std::make_unique<Cube>();
            cube->SetName(name);
            cube->SetAtlas(atlas);
            set.Add(std::move(cube));
        }
        set.Renumber();
        map.SetBlockSet(&set);
        for (int z = 0; z < SIDE; ++z)
            for (int x = 0; x < SIDE; ++x) {
                // Tops run from 30 to 46; at x = 1, z = 0 the top is 37, with blocks 36 and 35 of
                // index 1 and index 0 below.
                int top = 30 + (x * 7 + z * 3) % 17;
                for (int y = 0; y <= top; ++y)
                    map.SetBlock(set.GetBlock(y == top ? 2 : y > top - 3 ? 1 : 0), x, y, z);
                map.SetBlock(set.GetBlock(0), x, HEIGHT - 1, z);  // make the top layer exist
            }
    }
};

std::vector<Vector3i> RandomPositions(int side, int height) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> xz(0, side - 1), y(0, height - 1);
    std::vector<Vector3i> out(READS);
    for (auto& p : out) p = {xz(rng), y(rng), xz(rng)};
    return out;
}

void BM_MapGetBlock(benchmark::State& state) {
    static World world;
    auto positions = RandomPositions(SIDE, HEIGHT);
    size_t i = 0;
    for (auto _ : state) {
        BlockData d = world.map.GetBlock(positions[i++ & (READS - 1)]);
        benchmark::DoNotOptimize(d);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["block_bytes_per_chunk"] = double(Chunk::CELLS * sizeof(uint16_t));
    state.counters["chunk_object_bytes"] = double(sizeof(Chunk));
}
BENCHMARK(BM_MapGetBlock);

// Light stores filled over the same area: sun heights per column, spread light below.
struct Lights {
    LightMap block;
    SunLightMap sun;
    Lights() {
        std::mt19937 rng(3);
        for (int z = 0; z < SIDE; ++z)
            for (int x = 0; x < SIDE; ++x) {
                // One above the terrain's top in the same column: 38 where the top is 37.
                int height = 31 + (x * 7 + z * 3) % 17;
                sun.SetSunHeight(height, x, z);
                for (int y = 0; y < HEIGHT; ++y) {
                    block.SetLight(uint8_t(rng() % 16), x, y, z);
                    // Spread sun light stays within 0 to 14 and is stored only below the sun
                    // height; block light above takes 0 to 15 at every height.
                    if (y < height) sun.SetLight(uint8_t(rng() % 15), x, y, z);
                }
            }
    }
};

template <class Store>
void LightGet(benchmark::State& state, const Store& store) {
    auto positions = RandomPositions(SIDE, HEIGHT);
    size_t i = 0;
    for (auto _ : state) {
        uint8_t light = store.GetLight(positions[i++ & (READS - 1)]);
        benchmark::DoNotOptimize(light);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_LightGet(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count.
    static Lights lights;
    if (state.range(0) == 0)
        LightGet(state, lights.block);
    else
        LightGet(state, lights.sun);
    state.SetLabel(state.range(0) == 0 ? "LightMap" : "SunLightMap");
}
BENCHMARK(BM_LightGet)->Arg(0)->Arg(1);

}  // namespace
