/*
 * Builds an engine on a headless backend from a seed and settings, loads the Game scene, then
 * steps it in 1/60 s frames, or at other lengths through the public engine.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <utility>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "scenes/SceneData.h"
#include "support/QuietConfig.h"

// The real game scene, headless: for runs that play it frame by frame.
struct GameSceneRun {
    static constexpr double DT = 1.0 / 60;

    explicit GameSceneRun(uint64_t seed, GameSettings settings = {})
        : engine(WithSettings(QuietConfig(seed), std::move(settings))) {
        engine.SetBackend(backend.get());
        RegisterScenes(engine);
        engine.LoadScene("Game");
    }

    static EngineConfig WithSettings(EngineConfig config, GameSettings settings) {
        config.settings = std::move(settings);
        return config;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(DT);
    }

    // Declared before the engine, which is handed its raw pointer, so it is destroyed after it.
    std::unique_ptr<Backend> backend = CreateHeadlessBackend();
    Engine engine;
};
