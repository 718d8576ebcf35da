#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/MeshFilter.h"
#include "world/BlockSet.h"
#include "world/Chunk.h"
#include "world/Vector3i.h"

class Map;
class Mesh;
class WorkerPool;

// Draws one chunk from an object of its own named "(cx cy cz)" under the map.
// Others only set the flags; the renderer rebuilds in its own per-frame step:
// `dirty` rebuilds the whole mesh, `lightDirty` replaces only its colours.
// With neither set it sleeps out of the Update pass. When `workers` is set
// (the world streamer's pool, with threads), a full rebuild copies what it
// reads here and makes the mesh on a worker; FinishBuilds installs it.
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
    // A full rebuild is under way on a worker.
    bool building() const { return job_ != nullptr; }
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

    // Where full rebuilds go; none (or no threads): built in Update.
    static inline WorkerPool* workers = nullptr;
    // Installs the meshes the workers have finished; with `wait`, waits for
    // every one under way first, so that all rebuilds started in a frame are
    // shown by its end whatever the thread timing.
    static void FinishBuilds(bool wait);
    // The workers are going: builds under way are dropped and their
    // renderers marked to build again in Update.
    static void AbandonBuilds();

private:
    struct Job;
    void StartBuild();
    void Install(std::unique_ptr<Mesh> mesh);

    std::shared_ptr<Job> job_;
    static inline std::vector<Ref<ChunkRenderer>> building_;
    bool dirty_ = false;
    bool lightDirty_ = false;
};
