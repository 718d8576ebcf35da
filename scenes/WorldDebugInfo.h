#pragma once
#include "engine/Component.h"
#include "engine/DebugInfoProvider.h"

// Gives the debug overlay the world's figures: chunk and mesh counts, and the
// light in the cell in front of the pointed block face (where a block would go).
class WorldDebugInfo : public Component, public DebugInfoProvider {
public:
    void FillDebugInfo(DebugWorldInfo& info) override;
};
