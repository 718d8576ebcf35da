#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/Reservoir.h"

class Engine;
struct WorldKeeping;

// What the run loop measured, for the report.
struct RunStats {
    int64_t frames = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    // Per frame, bounded however long the session runs.
    Reservoir frameMs;  // main-thread CPU time
    // Wall time from one frame's start to the next: the CPU time plus the
    // buffer swap, waits for the display and time lost to other processes.
    Reservoir frameIntervalMs;
    Reservoir drawCalls;
    Reservoir drawRanges;
    Reservoir triangles;
    // When the first loading screen went away: seconds since the run began
    // (engine set-up included); the frames after it on their own.
    std::optional<double> loadEndWallSeconds;
    Reservoir playedFrameMs;
};

// The one JSON object written by --report at exit.
nlohmann::json BuildReport(Engine& engine, const RunStats& stats,
                           const WorldKeeping* keeping = nullptr);
// Checks before the first frame that a file the run ends with (the report,
// the screenshot) can be written, so a long run is not lost to a bad path;
// false (and a message naming `flag` and the path) if not. "-" is stdout.
bool CanWriteOutput(const std::string& flag, const std::string& target, std::string& error);
// Writes to the file, or stdout for "-"; false (and a message) on failure.
bool WriteReport(const nlohmann::json& report, const std::string& target, std::string& error);
