// World streaming while the player runs: the main thread's frame times and
// how many columns the pool builds per second of wall time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "PacedFrames.h"
#include "character/CharacterMotor.h"
#include "engine/Engine.h"
#include "generation/LoadState.h"
#include "generation/WorldGenerator.h"
#include "mesh/ChunkMeshes.h"
#include "support/QuietConfig.h"
#include "world/BlockSet.h"
#include "world/BlockSetLoader.h"
#include "world/Map.h"

namespace {

constexpr int FRAMES = 1800;  // paced: 30 s

// Resident memory now, in MiB (Linux).
double ResidentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
constexpr double DT = 1.0 / 60.0;

// 1800 frames of a player moving at twice walking speed along a slow curve,
// starting once the start disc is loaded. The world keeps to its per-frame
// time budget and frames are paced at 60 Hz, as in the windowed game; frame
// times are the main thread's CPU time (other processes on the machine do
// not count).
void BM_StreamWalk(benchmark::State& state) {
    // Threads: range(1); 0 is the inline form of builds without threads.
    const int viewDistance = int(state.range(0));
    PacedFrames paced;
    double wall = 0;
    int columns = 0, unbuiltFrames = 0;
    double rssThird = 0, rssEnd = 0;
    for (auto _ : state) {
        EngineConfig config = QuietConfig();
        config.settings.viewDistance = viewDistance;
        config.settings.threads = int(state.range(1));
        config.settings.pacing = WorldPacing::Budget;
        Engine engine(config);
        GameObject* player = nullptr;
        WorldGenerator* streamer = nullptr;
        engine.scene().Build([&] {
            player = &engine.scene().CreateObject("Player");
            player->SetTag("Player");
            GameObject& o = engine.scene().CreateObject("Map");
            LoadBlockSet(o.AddComponent<BlockSet>(), BlockSetPath(engine));
            o.AddComponent<Map>();
            o.AddComponent<ChunkMeshes>();
            streamer = &o.AddComponent<WorldGenerator>();
        });
        while (!LoadState::Ended(engine.scene()) || !streamer->IsIdle()) engine.Frame(DT);
        const int before = streamer->GetStats().columnsBuilt;
        const float speed = 2.0f * CharacterMotorMoving::MOVE_SPEED;
        glm::vec3 at(0.5f, 90.0f, 0.5f);
        paced.Start();
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < FRAMES; ++f) {
            const float heading = float(f) * 0.0005f;
            at += glm::vec3(std::cos(heading), 0.0f, std::sin(heading)) * speed * float(DT);
            player->transform().SetPosition(at);
            paced.Frame([&] { engine.Frame(DT); });
            const Vector3i c = WorldGenerator::CameraColumn(at.x, at.z);
            if (!streamer->IsColumnBuilt(c.x, c.z)) ++unbuiltFrames;
            if (f == FRAMES / 3) rssThird = ResidentMiB();
        }
        rssEnd = ResidentMiB();
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        columns = streamer->GetStats().columnsBuilt - before;
        paced.Report(state);
    }
    state.counters["columns_per_s"] = double(columns) / wall;
    state.counters["frames_unbuilt_under_player"] = unbuiltFrames;
    // Far columns are unloaded: memory after a third of the walk and at its end.
    state.counters["rss_mib_third"] = rssThird;
    state.counters["rss_mib_end"] = rssEnd;
}
BENCHMARK(BM_StreamWalk)
    ->Args({6, 2})
    ->Args({12, 2})
    ->Args({16, 2})
    ->Args({6, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// A new world filling its view disc with the player standing still, paced at
// 60 Hz from the first frame as in a window, on the default thread count
// (run it under taskset to choose the cores): when loading ended and when
// every column of the view disc was first built and meshed, in wall
// seconds, and the main thread's frames meanwhile.
void BM_StreamFill(benchmark::State& state) {
    constexpr double GIVE_UP_S = 30;
    PacedFrames paced;
    double loadEnd = 0, filled = 0;
    for (auto _ : state) {
        EngineConfig config = QuietConfig();
        config.settings.viewDistance = int(state.range(0));
        config.settings.pacing = WorldPacing::Budget;
        Engine engine(config);
        WorldGenerator* streamer = nullptr;
        engine.scene().Build([&] {
            engine.scene().CreateObject("Player").SetTag("Player");
            GameObject& o = engine.scene().CreateObject("Map");
            LoadBlockSet(o.AddComponent<BlockSet>(), BlockSetPath(engine));
            o.AddComponent<Map>();
            o.AddComponent<ChunkMeshes>();
            streamer = &o.AddComponent<WorldGenerator>();
        });
        paced.Start();
        const auto start = std::chrono::steady_clock::now();
        while (!streamer->GetStats().viewFilledSeconds &&
               std::chrono::steady_clock::now() - start < std::chrono::duration<double>(GIVE_UP_S))
            paced.Frame([&] { engine.Frame(DT); });
        paced.Report(state);
        const WorldGenerator::Stats& stats = streamer->GetStats();
        loadEnd = stats.loadEndSeconds.value_or(-1);
        filled = stats.viewFilledSeconds.value_or(-1);
    }
    state.counters["load_end_s"] = loadEnd;
    state.counters["view_filled_s"] = filled;
}
BENCHMARK(BM_StreamFill)
    ->Arg(6)
    ->Arg(12)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
