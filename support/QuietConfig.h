#pragma once
#include <cstdint>

#include "engine/Engine.h"

// An engine configuration for tests: fixed seed, keys in memory, no log echo.
inline EngineConfig QuietConfig(uint64_t seed = 1) {
    EngineConfig c;
    c.seed = seed;
    c.echoLog = false;
    return c;
}
