#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class Engine;

// What the run loop measured, for the report.
struct RunStats {
    int64_t frames = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    std::vector<double> frameMs;     // main-thread CPU time of each frame
    std::vector<int> drawCalls;      // per frame
    std::vector<int64_t> triangles;  // per frame
};

// The one JSON object written by --report at exit.
nlohmann::json BuildReport(Engine& engine, const RunStats& stats);
// Writes to the file, or stdout for "-"; false (and a message) on failure.
bool WriteReport(const nlohmann::json& report, const std::string& target, std::string& error);
