// The Game scene from its first frame until the far terrain is drawn whole,
// paced at 60 Hz: the main thread's CPU per frame while the horizon fills.
// BM_HorizonFillReplay replays (frames pacing) on one worker, waits for late
// tiles included; BM_HorizonFillNoWorkers plays as a window does without
// workers, the main thread making the tiles a little each frame.
#include <benchmark/benchmark.h>

#include "PacedFrames.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "horizon/Horizon.h"
#include "scenes/SceneData.h"
#include "support/QuietConfig.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kMaxFrames = 3600;  // a horizon that never fills still ends
constexpr int kAfterFill = 60;    // the frames just after it fills, too

void HorizonFill(benchmark::State& state, int threads, WorldPacing pacing) {
    PacedFrames paced;
    double fillFrames = 0;
    for (auto _ : state) {
        auto backend = CreateHeadlessBackend();
        EngineConfig config = QuietConfig(uint64_t(state.range(1)));
        config.settings.horizon = int(state.range(0));
        config.settings.threads = threads;
        config.settings.pacing = pacing;
        Engine engine(config);
        engine.SetBackend(backend.get());
        RegisterScenes(engine);
        engine.LoadScene("Game");
        const Horizon* horizon = engine.scene().FindObjectOfType<Horizon>();
        paced.Start();
        int frame = 0, filledAt = -1;
        for (; frame < kMaxFrames && (filledAt < 0 || frame < filledAt + kAfterFill); ++frame) {
            paced.Frame([&] { engine.Frame(kDt); });
            if (filledAt < 0 && horizon && horizon->IsFilled()) filledAt = frame;
        }
        paced.Report(state);
        fillFrames = filledAt;
    }
    state.counters["fill_frames"] = fillFrames;
}
void BM_HorizonFillReplay(benchmark::State& state) { HorizonFill(state, 1, WorldPacing::Frames); }
void BM_HorizonFillNoWorkers(benchmark::State& state) {
    HorizonFill(state, 0, WorldPacing::Budget);
}
// {horizon blocks, seed}
BENCHMARK(BM_HorizonFillNoWorkers)
    ->Args({1024, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_HorizonFillReplay)
    ->Args({1024, 3})
    ->Args({2048, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
