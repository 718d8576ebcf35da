#pragma once
#include <cstdint>
#include <string>
#include <vector>

class FrameTimes;
class Scene;

struct OverlayFigures {
    int drawCalls = 0;
    int64_t triangles = 0;
    int visibleRenderers = 0;
};

// The F3 overlay's lines: frame rate and times, position, world counts and
// the light at the pointed cell (from the scene's DebugInfoProvider).
std::vector<std::string> DebugOverlayLines(const Scene& scene, const FrameTimes& times,
                                           const OverlayFigures& figures);
// Draws them in the top left corner, in the GUI frame.
void DrawDebugOverlay(const std::vector<std::string>& lines);
