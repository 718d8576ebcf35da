#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/MeshFilter.h"
#include "services/WorkerPool.h"
#include "world/BlockSet.h"
#include "world/Chunk.h"
#include "world/Vector3i.h"

class ChunkMeshes;
class Map;
class Mesh;

// Draws one chunk from an object of its own named "(cx cy cz)" under the map.
// Others only set the flags; the renderer rebuilds in its own per-frame step:
// `dirty` rebuilds the whole mesh, `lightDirty` replaces only its colours.
// With neither set it sleeps out of the Update pass. When its ChunkMeshes
// has workers (with threads), a full rebuild copies what it reads here and
// makes the mesh on a worker; ChunkMeshes::FinishBuilds installs it.
class ChunkRenderer : public Component {
public:
    // Makes the chunk's object (mesh holder, mesh drawer, renderer) at 16 * pos;
    // `meshes` (or none) keeps its build bookkeeping.
    static ChunkRenderer& CreateChunkRenderer(Vector3i pos, Map& map, Chunk& chunk,
                                              ChunkMeshes* meshes);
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

    // The build under way on a worker: installs its mesh once it is done
    // (waiting for it with `wait`). True when no build is under way any more.
    bool FinishBuild(bool wait);
    // Drops the build under way; the renderer builds again in Update.
    void AbandonBuild();

    BlockSet* blockSet = nullptr;
    Chunk* chunk = nullptr;
    MeshFilter* filter = nullptr;
    ChunkMeshes* meshes = nullptr;  // none: every build in Update, its time not counted

private:
    struct Job;
    void StartBuild(WorkerPool& workers);
    void Install(std::unique_ptr<Mesh> mesh);

    std::shared_ptr<Job> job_;
    bool dirty_ = false;
    bool lightDirty_ = false;
};
