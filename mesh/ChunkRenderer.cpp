#include "mesh/ChunkRenderer.h"

#include "mesh/ChunkBuilder.h"
#include "platform/CpuClock.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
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

void ChunkRenderer::Update() {
    if (dirty_ || lightDirty_) {
        CpuScope cpu(cpuSeconds);
        if (dirty_) {
            dirty_ = false;
            lightDirty_ = false;
            Build();
        } else {
            lightDirty_ = false;
            BuildLighting();
        }
    }
    if (!dirty_ && !lightDirty_) SetUpdateAsleep(true);
}

void ChunkRenderer::Build() {
    if (!chunk || !filter) return;
    filter->mesh = ChunkBuilder::BuildChunk(std::move(filter->mesh), *chunk);
    if (!filter->mesh) {
        scene().Destroy(gameObject());
        return;
    }
    if (auto* drawer = gameObject().GetComponent<MeshRenderer>()) {
        drawer->materials = blockSet ? blockSet->GetMaterials(filter->mesh->subMeshCount())
                                     : std::vector<std::shared_ptr<Material>>{};
        drawer->RefreshBounds();
    }
}

void ChunkRenderer::BuildLighting() {
    if (!chunk || !filter || !filter->mesh) return;
    if (!ChunkBuilder::BuildChunkLighting(*filter->mesh, *chunk)) Build();
}
