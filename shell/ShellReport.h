#pragma once
#include <nlohmann/json.hpp>

class Scene;

// Adds "shell" (pause state, pointer, Escape count, the UI drawn and the
// texts shown) and "ads" (the advertising service's state and counts; null
// without one) to a report.
void AddShellReport(const Scene& scene, nlohmann::json& report);
