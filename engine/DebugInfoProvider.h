#pragma once
#include <optional>

#include <glm/glm.hpp>

// World figures for the debug overlay (F3). A component of the game that
// knows them implements this; the overlay finds it in the scene.
struct DebugWorldInfo {
    int chunks = -1;  // -1: not known
    int meshes = -1;
    int viewDistance = -1;    // chunk columns streamed around the player
    int threads = -1;         // world worker threads, 0: inline
    int columnsLoaded = -1;   // chunk columns built now
    int columnsPending = -1;  // taken on, not committed yet
    std::optional<glm::ivec3> pointedCell;
    int blockLight = -1;
    int sunLight = -1;
};

class DebugInfoProvider {
public:
    virtual ~DebugInfoProvider() = default;
    virtual void FillDebugInfo(DebugWorldInfo& info) = 0;
};
