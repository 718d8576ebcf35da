#include "mesh/ChunkRenderer.h"

#include <thread>

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "mesh/ChunkBuilder.h"
#include "services/CpuClock.h"
#include "services/WorkerPool.h"
#include "world/Map.h"

std::string ChunkRenderer::ObjectName(Vector3i pos) {
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on the chain of +.
    std::string name = "(";
    name.append(std::to_string(pos.x)).append(" ");
    name.append(std::to_string(pos.y)).append(" ");
    name.append(std::to_string(pos.z)).append(")");
    return name;
}

ChunkRenderer& ChunkRenderer::CreateChunkRenderer(Vector3i pos, Map& map, Chunk& chunk) {
    GameObject& object = map.scene().CreateObject(ObjectName(pos), &map.gameObject());
    object.transform().localPosition = glm::vec3(Chunk::ToWorldPosition(pos, Vector3i::zero));
    object.AddComponent<MeshFilter>();
    auto& drawer = object.AddComponent<MeshRenderer>();
    drawer.castShadows = false;
    drawer.receiveShadows = false;
    drawer.isStatic = true;  // chunks never move
    auto& renderer = object.AddComponent<ChunkRenderer>();
    renderer.blockSet = map.GetBlockSet();
    renderer.chunk = &chunk;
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
    if (dirty_ || lightDirty_) {
        CpuScope cpu(cpuSeconds);
        if (dirty_) {
            dirty_ = false;
            lightDirty_ = false;
            if (workers && workers->threads() > 0 && chunk && filter)
                StartBuild();
            else
                Build();
        } else {
            lightDirty_ = false;
            BuildLighting();
        }
    }
    if (!dirty_ && !lightDirty_) SetUpdateAsleep(true);
}

void ChunkRenderer::StartBuild() {
    auto job = std::make_shared<Job>();
    job->snapshot = ChunkBuilder::TakeSnapshot(*chunk);
    job_ = job;
    building_.push_back(ref<ChunkRenderer>());
    workers->PostFirst([job] {
        job->mesh = ChunkBuilder::BuildSnapshot(*job->snapshot);
        job->snapshot.reset();
        job->done.store(true, std::memory_order_release);
    });
}

void ChunkRenderer::FinishBuilds(bool wait) {
    std::vector<Ref<ChunkRenderer>> still;
    for (Ref<ChunkRenderer>& r : building_) {
        ChunkRenderer* renderer = r.get();
        if (!renderer || !renderer->job_) continue;  // gone, or its object with it
        Job& job = *renderer->job_;
        if (wait)
            while (!job.done.load(std::memory_order_acquire)) std::this_thread::yield();
        if (!job.done.load(std::memory_order_acquire)) {
            still.push_back(r);
            continue;
        }
        std::unique_ptr<Mesh> mesh = std::move(job.mesh);
        renderer->job_.reset();
        // Let go of since (unloaded): the mesh is not wanted.
        if (renderer->chunk && renderer->filter) renderer->Install(std::move(mesh));
    }
    building_.swap(still);
}

void ChunkRenderer::AbandonBuilds() {
    for (Ref<ChunkRenderer>& r : building_)
        if (ChunkRenderer* renderer = r.get(); renderer && renderer->job_) {
            renderer->job_.reset();
            renderer->SetDirty();
        }
    building_.clear();
}

void ChunkRenderer::Build() {
    if (!chunk || !filter) return;
    Install(ChunkBuilder::BuildChunk(std::move(filter->mesh), *chunk));
}

void ChunkRenderer::Install(std::unique_ptr<Mesh> mesh) {
    filter->mesh = std::move(mesh);
    if (!filter->mesh) {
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
        Build();
        return;
    }
    if (auto* drawer = gameObject().GetComponent<MeshRenderer>()) drawer->MeshChanged();
}
