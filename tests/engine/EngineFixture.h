#pragma once
// An engine on the headless backend with a journal components write into.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "support/QuietConfig.h"

struct EngineFixture : ::testing::Test {
    std::vector<std::string> journal;  // outlives the engine: OnDestroy writes to it
    std::unique_ptr<Backend> backend = CreateHeadlessBackend();  // for the GUI frame
    Engine engine{QuietConfig()};
    Scene& scene() { return engine.scene(); }
    void SetUp() override {
        engine.SetBackend(backend.get());
        // A long fixed step keeps physics calls out of the journal.
        engine.time.fixedDeltaTime = 1000;
    }
};
