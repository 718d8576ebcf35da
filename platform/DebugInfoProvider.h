#pragma once
#include <optional>

#include <glm/glm.hpp>

// World figures for the debug overlay (F3). A component of the game that
// knows them implements this; the overlay finds it in the scene.
struct DebugWorldInfo {
    int chunks = -1;  // -1: not known
    int meshes = -1;
    std::optional<glm::ivec3> pointedCell;
    int blockLight = -1;
    int sunLight = -1;
};

class DebugInfoProvider {
public:
    virtual ~DebugInfoProvider() = default;
    virtual void FillDebugInfo(DebugWorldInfo& info) = 0;
};
