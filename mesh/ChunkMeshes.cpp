#include "mesh/ChunkMeshes.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "mesh/ChunkRenderer.h"
#include "world/Map.h"

void ChunkMeshes::Awake() {
    Map* map = gameObject().GetComponent<Map>();
    if (!map) return;
    map_ = map->ref<Map>();
    map->SetChunkChanges(this);
}

void ChunkMeshes::OnDestroy() {
    if (Map* map = map_.get(); map && map->chunkChanges() == this) map->SetChunkChanges(nullptr);
}

ChunkMeshes* ChunkMeshes::Of(const Map& map) {
    return dynamic_cast<ChunkMeshes*>(map.chunkChanges());
}

ChunkRenderer* ChunkMeshes::Renderer(const Chunk& chunk) {
    auto* renderer = static_cast<ChunkRenderer*>(chunk.view().get());
    if (renderer && renderer->gameObject().destroyPending()) return nullptr;
    return renderer;
}

ChunkRenderer& ChunkMeshes::RendererInstance(Chunk& chunk) {
    if (ChunkRenderer* renderer = Renderer(chunk)) return *renderer;
    ChunkRenderer& renderer = ChunkRenderer::CreateChunkRenderer(
        chunk.GetPosition(), chunk.GetMap(), chunk, Of(chunk.GetMap()));
    chunk.SetView(renderer.ref<Component>());
    return renderer;
}

void ChunkMeshes::CellsChanged(Chunk& chunk) { RendererInstance(chunk).SetDirty(); }

void ChunkMeshes::LightChanged(Chunk& chunk) {
    if (ChunkRenderer* renderer = Renderer(chunk)) renderer->SetLightDirty();
}

ChunkChanges::View ChunkMeshes::ViewOf(const Chunk& chunk) const {
    const ChunkRenderer* renderer = Renderer(chunk);
    if (!renderer) return View::None;
    return renderer->dirty() || renderer->lightDirty() ? View::Waiting : View::Current;
}

bool ChunkMeshes::RebuildPending(const Chunk& chunk) const {
    const ChunkRenderer* renderer = Renderer(chunk);
    return renderer && (renderer->dirty() || renderer->building());
}

void ChunkMeshes::ChunkUnloading(Chunk& chunk) {
    ChunkRenderer* renderer = Renderer(chunk);
    if (!renderer) return;
    renderer->chunk = nullptr;  // the chunk goes before the object does
    if (renderer->filter) renderer->filter->mesh.reset();
    scene().Destroy(renderer->gameObject());
}

void ChunkMeshes::BuildStarted(ChunkRenderer& renderer) {
    building_.push_back(renderer.ref<ChunkRenderer>());
}

bool ChunkMeshes::MayStartBuild() {
    const int64_t frame = engine().time.frameCount;
    if (frame != budgetFrame_) {
        budgetFrame_ = frame;
        budgetFrom_ = cpuSeconds;
        return true;
    }
    return snapshotBudgetSeconds <= 0 || cpuSeconds - budgetFrom_ < snapshotBudgetSeconds;
}

void ChunkMeshes::FinishBuilds(bool wait) {
    std::vector<Ref<ChunkRenderer>> still;
    for (Ref<ChunkRenderer>& r : building_) {
        ChunkRenderer* renderer = r.get();
        if (!renderer) continue;  // gone with its object
        if (!renderer->FinishBuild(wait)) still.push_back(r);
    }
    building_.swap(still);
}

void ChunkMeshes::AbandonBuilds() {
    for (Ref<ChunkRenderer>& r : building_)
        if (ChunkRenderer* renderer = r.get()) renderer->AbandonBuild();
    building_.clear();
}
