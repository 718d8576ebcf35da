#include "mesh/ChunkRenderer.h"

#include <thread>

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "mesh/ChunkBuilder.h"
#include "mesh/ChunkMeshes.h"
#include "services/CpuClock.h"
#include "world/Map.h"

std::string ChunkRenderer::ObjectName(Vector3i pos) {
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on the chain of +.
    std::string name = "(";
    name.append(std::to_string(pos.x)).append(" ");
    name.append(std::to_string(pos.y)).append(" ");
    name.append(std::to_string(pos.z)).append(")");
    return name;
}

ChunkRenderer& ChunkRenderer::CreateChunkRenderer(Vector3i pos, Map& map, Chunk& chunk,
                                                  ChunkMeshes* meshes) {
    GameObject& object = map.scene().CreateObject(ObjectName(pos), &map.gameObject());
    object.transform().localPosition = glm::vec3(Chunk::ToWorldPosition(pos, Vector3i::zero));
    object.AddComponent<MeshFilter>();
    auto& drawer = object.AddComponent<MeshRenderer>();
    drawer.castShadows = false;
    drawer.receiveShadows = false;
    drawer.isStatic = true;  // chunks never move
    drawer.chunkCell = glm::ivec3(pos.x, pos.y, pos.z);
    auto& renderer = object.AddComponent<ChunkRenderer>();
    renderer.blockSet = map.GetBlockSet();
    renderer.chunk = &chunk;
    renderer.meshes = meshes;
    return renderer;
}

void ChunkRenderer::Awake() {
    filter = gameObject().GetComponent<MeshFilter>();
    if (!dirty_ && !lightDirty_) SetUpdateAsleep(true);
}

struct ChunkRenderer::Job {
    std::unique_ptr<ChunkBuilder::Snapshot> snapshot;
    std::unique_ptr<Mesh> mesh;
    std::atomic<bool> done{false};
};

void ChunkRenderer::Update() {
    if (job_) return;  // the build under way comes first
    WorkerPool* workers = meshes ? meshes->workers() : nullptr;
    const bool onWorkers = workers && workers->threads() > 0 && chunk && filter;
    if (dirty_ && onWorkers && !meshes->MayStartBuild()) return;  // next frame
    if (dirty_ || lightDirty_) {
        double uncounted = 0;
        CpuScope cpu(meshes ? meshes->cpuSeconds : uncounted);
        if (dirty_) {
            dirty_ = false;
            lightDirty_ = false;
            if (onWorkers)
                StartBuild(*workers);
            else
                Build();
        } else {
            lightDirty_ = false;
            BuildLighting();
        }
    }
    if (!dirty_ && !lightDirty_) SetUpdateAsleep(true);
}

void ChunkRenderer::StartBuild(WorkerPool& workers) {
    auto job = std::make_shared<Job>();
    job->snapshot = ChunkBuilder::TakeSnapshot(*chunk);
    job_ = job;
    meshes->BuildStarted(*this);
    workers.PostFirst([job] {
        job->mesh = ChunkBuilder::BuildSnapshot(*job->snapshot);
        job->snapshot.reset();
        job->done.store(true, std::memory_order_release);
    });
}

bool ChunkRenderer::FinishBuild(bool wait) {
    if (!job_) return true;
    Job& job = *job_;
    if (wait)
        while (!job.done.load(std::memory_order_acquire)) std::this_thread::yield();
    if (!job.done.load(std::memory_order_acquire)) return false;
    std::unique_ptr<Mesh> mesh = std::move(job.mesh);
    job_.reset();
    // Let go of since (unloaded): the mesh is not wanted.
    if (chunk && filter) Install(std::move(mesh));
    return true;
}

void ChunkRenderer::AbandonBuild() {
    if (!job_) return;
    job_.reset();
    SetDirty();
}

void ChunkRenderer::Build() {
    if (!chunk || !filter) return;
    Install(ChunkBuilder::BuildChunk(std::move(filter->mesh), *chunk));
}

void ChunkRenderer::Install(std::unique_ptr<Mesh> mesh) {
    filter->mesh = std::move(mesh);
    if (!filter->mesh) {
        // No mesh means no visible face. Once removal is pending, Chunk::GetChunkRenderer returns
        // null, so a later change makes a new object.
        scene().Destroy(gameObject());
        return;
    }
    if (auto* drawer = gameObject().GetComponent<MeshRenderer>()) {
        drawer->materials = blockSet ? blockSet->GetMaterials(filter->mesh->subMeshCount())
                                     : std::vector<std::shared_ptr<Material>>{};
        drawer->MeshChanged();
    }
}

void ChunkRenderer::BuildLighting() {
    if (!chunk || !filter || !filter->mesh) return;
    if (!ChunkBuilder::BuildChunkLighting(*filter->mesh, *chunk)) {
        // The vertex count differs, so the full build runs here at once, even when there are
        // workers.
        Build();
        return;
    }
    if (auto* drawer = gameObject().GetComponent<MeshRenderer>()) drawer->MeshChanged();
}
