#include "mesh/ChunkRenderer.h"

#include "platform/CpuClock.h"
#include "mesh/ChunkBuilder.h"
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
    auto& renderer = object.AddComponent<ChunkRenderer>();
    renderer.blockSet = map.GetBlockSet();
    renderer.chunk = &chunk;
    return renderer;
}

void ChunkRenderer::Awake() { filter = gameObject().GetComponent<MeshFilter>(); }

void ChunkRenderer::Update() {
    if (!dirty && !lightDirty) return;
    CpuScope cpu(cpuSeconds);
    if (dirty) {
        Build();
        dirty = false;
        lightDirty = false;
    } else if (lightDirty) {
        BuildLighting();
        lightDirty = false;
    }
}

void ChunkRenderer::Build() {
    if (!chunk || !filter) return;
    filter->mesh = ChunkBuilder::BuildChunk(std::move(filter->mesh), *chunk);
    if (!filter->mesh) {
        scene().Destroy(gameObject());
        return;
    }
    if (auto* drawer = gameObject().GetComponent<MeshRenderer>())
        drawer->materials = blockSet ? blockSet->GetMaterials(filter->mesh->subMeshCount())
                                     : std::vector<std::shared_ptr<Material>>{};
}

void ChunkRenderer::BuildLighting() {
    if (!chunk || !filter || !filter->mesh) return;
    if (!ChunkBuilder::BuildChunkLighting(*filter->mesh, *chunk)) Build();
}
