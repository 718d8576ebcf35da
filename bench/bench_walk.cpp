// A frame of the game while the player walks: the Game scene, headless, the
// start disc loaded, the first wild creatures out, walking straight on with
// a turn now and then, jumping over whatever is in the way.
// Walking frames are paced at 60 Hz; their times are the main thread's CPU.
#include <benchmark/benchmark.h>

#include "PacedFrames.h"
#include "backends/headless/HeadlessBackend.h"
#include "creatures/AnimalAI.h"
#include "engine/Engine.h"
#include "engine/Tags.h"
#include "generation/LoadState.h"
#include "generation/WorldGenerator.h"
#include "scenes/SceneData.h"
#include "support/QuietConfig.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kSettleFrames = 2400;  // load, then the creatures' first spawning
constexpr int kMaxSettle = 200000;   // a streamer that never settles still ends
constexpr int kFrames = 1200;        // paced: 20 s
constexpr int kTurnEvery = 300;
// Jump pressed again every half second (a held key jumps once), so that
// steps and hills do not stop the walker; in water, held, it swims up.
constexpr int kJumpEvery = 30;
constexpr int kJumpHeld = 20;
constexpr float kTurn = 12.0f;

void BM_GameWalkFrame(benchmark::State& state) {
    PacedFrames paced;
    double creatures = 0, walked = 0;
    for (auto _ : state) {
        auto backend = CreateHeadlessBackend();
        EngineConfig config = QuietConfig();
        config.settings.viewDistance = int(state.range(0));
        config.settings.pacing = WorldPacing::Budget;  // as in a window
        Engine engine(config);
        engine.SetBackend(backend.get());
        RegisterScenes(engine);
        engine.LoadScene("Game");
        int64_t walkFrom = kSettleFrames / 2;
        engine.inputSource = [&](Input& input, int64_t frame) {
            if (frame < walkFrom) return;
            input.SetAxis("Vertical", 1.0f);
            input.SetButton("Jump", frame % kJumpEvery < kJumpHeld);
            if (frame % kTurnEvery == 0) input.AddAxis("Mouse X", kTurn);
        };
        // Loading frames run unsynced, as behind the game's loading screen,
        // until the view disc is built (frames alone are no measure: with
        // the commits on a worker an unsynced frame takes microseconds).
        const WorldGenerator* streamer = engine.scene().FindObjectOfType<WorldGenerator>();
        for (int i = 0; i < kSettleFrames || (streamer && !streamer->IsIdle() && i < kMaxSettle);
             ++i)
            engine.Frame(kDt);
        GameObject* player = engine.scene().FindWithTag(Tag::Player);
        // A walker stuck at a wall would time a player standing still.
        walked = 0;
        paced.Start();
        for (int f = 0; f < kFrames; ++f) {
            const glm::vec3 from = player ? player->transform().position() : glm::vec3(0);
            paced.Frame([&] { engine.Frame(kDt); });
            if (!player) continue;
            const glm::vec3 step = player->transform().position() - from;
            walked += glm::length(glm::vec2(step.x, step.z));
        }
        paced.Report(state);
        creatures = double(engine.scene().FindObjectsOfType<AnimalAI>().size());
    }
    state.counters["creatures"] = creatures;
    state.counters["walked_blocks"] = walked;
}
BENCHMARK(BM_GameWalkFrame)
    ->Arg(6)
    ->Arg(12)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
