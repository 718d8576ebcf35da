// A frame of the game while the player walks: the Game scene, headless, the
// start disc loaded, the first wild creatures out, walking straight on with
// a turn now and then. Frame times are the main thread's CPU time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "creatures/AnimalAI.h"
#include "creatures/GameState.h"
#include "engine/Engine.h"
#include "generation/WorldGenerator.h"
#include "scenes/SceneData.h"
#include "services/CpuClock.h"
#include "support/QuietConfig.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kSettleFrames = 2400;  // load, then the creatures' first spawning
constexpr int kFrames = 1800;
constexpr int kTurnEvery = 300;
constexpr float kTurn = 12.0f;

void BM_GameWalkFrame(benchmark::State& state) {
    std::vector<double> frameMs;
    double creatures = 0;
    for (auto _ : state) {
        ResetSharedGameState();
        auto backend = CreateHeadlessBackend();
        Engine engine(QuietConfig());
        engine.SetBackend(backend.get());
        RegisterScenes(engine);
        engine.LoadScene("Game");
        int64_t walkFrom = kSettleFrames / 2;
        engine.inputSource = [&](Input& input, int64_t frame) {
            if (frame < walkFrom) return;
            input.SetAxis("Vertical", 1.0f);
            if (frame % kTurnEvery == 0) input.AddAxis("Mouse X", kTurn);
        };
        for (int i = 0; i < kSettleFrames; ++i) engine.Frame(kDt);
        frameMs.clear();
        for (int f = 0; f < kFrames; ++f) {
            const double f0 = ThreadCpuSeconds();
            engine.Frame(kDt);
            frameMs.push_back((ThreadCpuSeconds() - f0) * 1000.0);
        }
        creatures = double(engine.scene().FindObjectsOfType<AnimalAI>().size());
        WorldGeneratorShared::load_end = false;
        ResetSharedGameState();
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_frame_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p90_frame_ms"] = frameMs[size_t(0.9 * double(frameMs.size() - 1))];
    state.counters["max_frame_ms"] = frameMs.back();
    state.counters["creatures"] = creatures;
}
BENCHMARK(BM_GameWalkFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
