#pragma once
#include <cstdint>
#include <memory>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "scenes/SceneData.h"
#include "support/QuietConfig.h"

// The real game scene, headless: for runs that play it frame by frame.
struct GameSceneRun {
    static constexpr double DT = 1.0 / 60;

    explicit GameSceneRun(uint64_t seed) : engine(QuietConfig(seed)) {
        engine.SetBackend(backend.get());
        RegisterScenes(engine);
        engine.LoadScene("Game");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(DT);
    }

    std::unique_ptr<Backend> backend = CreateHeadlessBackend();
    Engine engine;
};
