#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/MeshFilter.h"
#include "world/BlockSet.h"
#include "world/Chunk.h"
#include "world/Vector3i.h"

class Map;

// Draws one chunk from an object of its own named "(cx cy cz)" under the map.
// Others only set the flags; the renderer rebuilds in its own per-frame step:
// `dirty` rebuilds the whole mesh, `lightDirty` replaces only its colours.
// With neither set it sleeps out of the Update pass.
class ChunkRenderer : public Component {
public:
    // Makes the chunk's object (mesh holder, mesh drawer, renderer) at 16 * pos.
    static ChunkRenderer& CreateChunkRenderer(Vector3i pos, Map& map, Chunk& chunk);
    static std::string ObjectName(Vector3i pos);

    void SetDirty() {
        dirty_ = true;
        SetUpdateAsleep(false);
    }
    void SetLightDirty() {
        lightDirty_ = true;
        SetUpdateAsleep(false);
    }
    bool dirty() const { return dirty_; }
    bool lightDirty() const { return lightDirty_; }

    void Awake() override;
    void Update() override;

    // Full rebuild; an empty chunk destroys the renderer's object.
    void Build();
    void BuildLighting();

    BlockSet* blockSet = nullptr;
    Chunk* chunk = nullptr;
    MeshFilter* filter = nullptr;

    // CPU seconds spent in rebuilds since the process started, for the report.
    static inline double cpuSeconds = 0;

private:
    bool dirty_ = false;
    bool lightDirty_ = false;
};
