// Meshing real chunks: every chunk of the 113-column start-up disc of seed
// 1, each built as the game builds it. Besides the time per chunk and per
// face, it reports the fixed cost of a build, by a straight-line fit of the
// chunk times over their face counts and by face-count groups.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "mesh/ChunkBuilder.h"
#include "support/StartDisc.h"

namespace {

StartDisc& Disc() {
    static StartDisc disc(1);
    return disc;
}

struct Group {
    const char* name;
    size_t minFaces, maxFaces;  // both included
};
constexpr std::array<Group, 4> GROUPS{{{"us_0_faces", 0, 0},
                                       {"us_1_99_faces", 1, 99},
                                       {"us_100_499_faces", 100, 499},
                                       {"us_500_faces", 500, ~size_t(0)}}};

void BM_ChunkBuildReal(benchmark::State& state) {
    StartDisc& disc = Disc();
    size_t n = disc.chunks.size();
    std::vector<std::unique_ptr<Mesh>> meshes(n);
    std::vector<double> seconds(n, 0.0);
    std::vector<size_t> faces(n, 0);
    using Clock = std::chrono::steady_clock;
    for (auto _ : state)
        for (size_t i = 0; i < n; ++i) {
            auto t0 = Clock::now();
            meshes[i] = ChunkBuilder::BuildChunk(std::move(meshes[i]), *disc.chunks[i]);
            seconds[i] += std::chrono::duration<double>(Clock::now() - t0).count();
            benchmark::DoNotOptimize(meshes[i].get());
        }
    double iterations = double(state.iterations());
    double total = 0, allFaces = 0;
    // Least squares of microseconds per chunk over faces.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    std::array<double, GROUPS.size()> groupUs{}, groupCount{};
    for (size_t i = 0; i < n; ++i) {
        faces[i] = meshes[i] ? meshes[i]->vertexCount() / 4 : 0;
        double us = seconds[i] / iterations * 1e6, f = double(faces[i]);
        total += us, allFaces += f;
        sx += f, sy += us, sxx += f * f, sxy += f * us;
        for (size_t g = 0; g < GROUPS.size(); ++g)
            if (faces[i] >= GROUPS[g].minFaces && faces[i] <= GROUPS[g].maxFaces)
                groupUs[g] += us, groupCount[g] += 1;
    }
    double count = double(n);
    double slope = (count * sxy - sx * sy) / (count * sxx - sx * sx);
    state.counters["chunks"] = count;
    state.counters["faces_per_chunk"] = allFaces / count;
    state.counters["us_per_chunk"] = total / count;
    state.counters["us_per_face"] = total / allFaces;
    state.counters["fit_us_per_face"] = slope;
    state.counters["fit_fixed_us"] = (sy - slope * sx) / count;
    for (size_t g = 0; g < GROUPS.size(); ++g) {
        state.counters[GROUPS[g].name] = groupCount[g] > 0 ? groupUs[g] / groupCount[g] : 0;
        state.counters[std::string(GROUPS[g].name) + "_chunks"] = groupCount[g];
    }
}
BENCHMARK(BM_ChunkBuildReal)->Unit(benchmark::kMillisecond);

// A light-only rebuild of every chunk of the disc that shows faces, beside a
// full build of the same chunks: microseconds per face of each and their ratio.
void BM_ChunkBuildLightingReal(benchmark::State& state) {
    StartDisc& disc = Disc();
    std::vector<Chunk*> shown;
    std::vector<std::unique_ptr<Mesh>> meshes;
    double faces = 0;
    for (Chunk* chunk : disc.chunks)
        if (auto mesh = ChunkBuilder::BuildChunk(nullptr, *chunk)) {
            faces += double(mesh->vertexCount() / 4);
            shown.push_back(chunk);
            meshes.push_back(std::move(mesh));
        }
    using Clock = std::chrono::steady_clock;
    double lightSeconds = 0, fullSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (size_t i = 0; i < shown.size(); ++i) {
            bool ok = ChunkBuilder::BuildChunkLighting(*meshes[i], *shown[i]);
            benchmark::DoNotOptimize(ok);
        }
        auto t1 = Clock::now();
        state.PauseTiming();
        for (size_t i = 0; i < shown.size(); ++i)
            meshes[i] = ChunkBuilder::BuildChunk(std::move(meshes[i]), *shown[i]);
        auto t2 = Clock::now();
        state.ResumeTiming();
        lightSeconds += std::chrono::duration<double>(t1 - t0).count();
        fullSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double runs = double(state.iterations()) * faces;
    state.counters["chunks"] = double(shown.size());
    state.counters["faces_per_chunk"] = faces / double(shown.size());
    state.counters["light_us_per_face"] = lightSeconds * 1e6 / runs;
    state.counters["full_us_per_face"] = fullSeconds * 1e6 / runs;
    state.counters["light_over_full"] = lightSeconds / fullSeconds;
}
BENCHMARK(BM_ChunkBuildLightingReal)->Unit(benchmark::kMillisecond);

}  // namespace
