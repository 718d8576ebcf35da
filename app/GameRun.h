#pragma once
// One run of the game, from parsed options to its exit code: set-up, frames
// one at a time, then the closing screenshot and report. The desktop loop
// calls Step until it returns false; the browser calls it once per animation
// frame, because a page may not block.
#include <chrono>
#include <memory>
#include <optional>

#include "app/Options.h"
#include "app/Report.h"
#include "shell/WorldKeeping.h"

class Backend;
class Engine;
class InputScript;

class GameRun {
public:
    explicit GameRun(Options options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Builds the engine, backend and first scene; the exit code on failure
    // (the message already printed), nothing when frames can run.
    std::optional<int> Start();
    // Runs one frame; false once the run is over (done, quit or failed).
    bool Step();
    // Takes the screenshot and writes the report; the process's exit code.
    int Finish();
    // Asks the run to end before its next frame (a signal, a closing page).
    void Stop() { stop_ = true; }

private:
    Options opts_;
    // Before the engine: the game scene writes to it while it ends.
    WorldKeeping keeping_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<InputScript> script_;
    std::unique_ptr<Backend> backend_;
    RunStats stats_;
    std::chrono::steady_clock::time_point start_, wall0_, lastFrame_;
    double cpu0_ = 0;
    bool stop_ = false;
    std::optional<int> failed_;  // exit code of a frame that threw
};
