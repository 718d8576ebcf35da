#pragma once
#include <cstdint>

// Game clock. `time` and `deltaTime` are game time and scale with `timeScale`;
// `realtimeSinceStartup` and `unscaledDeltaTime` do not.
struct Time {
    double time = 0;               // game time since start, seconds
    double deltaTime = 0;          // game time of this frame
    double unscaledDeltaTime = 0;  // real time of this frame
    double fixedDeltaTime = 0.02;  // physics step, game time
    double fixedTime = 0;          // game time reached by physics steps
    double timeScale = 1;
    double maximumDeltaTime = 1.0 / 3.0;  // longest real frame taken into account
    double realtimeSinceStartup = 0;
    int64_t frameCount = 0;  // frames started so far; 0 during the first
    // From the next frame on, game time stands still and the game's input
    // is dropped (an ad is on screen); real time runs on.
    bool held = false;

    // At or below this scale the game counts as paused: the pause menu slows
    // time down to almost nothing rather than stopping it.
    static constexpr double PAUSE_THRESHOLD = 0.1;
    bool IsPaused() const { return timeScale <= PAUSE_THRESHOLD; }
};
