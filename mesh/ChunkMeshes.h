#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "world/ChunkChanges.h"

class ChunkRenderer;
class Map;

// The map's chunk meshes: one renderer object per shown chunk (see
// mesh/ChunkRenderer.h), made when the chunk's cells are first reported
// changed and freed with the chunk. Sits beside the Map on its object and
// hears the map's changes (world/ChunkChanges.h). Main thread only.
class ChunkMeshes : public Component, public ChunkChanges {
public:
    // Registers with the Map on its object, which must come first.
    void Awake() override;
    void OnDestroy() override;

    // The meshes beside `map`, or nullptr.
    static ChunkMeshes* Of(const Map& map);

    // The chunk's renderer; nullptr before its first change or once its
    // object is going (a mark set on it now would be lost with it).
    static ChunkRenderer* Renderer(const Chunk& chunk);
    // The renderer, made first if absent.
    static ChunkRenderer& RendererInstance(Chunk& chunk);

    void CellsChanged(Chunk& chunk) override;
    void LightChanged(Chunk& chunk) override;
    View ViewOf(const Chunk& chunk) const override;
    bool RebuildPending(const Chunk& chunk) const override;
    void ChunkUnloading(Chunk& chunk) override;

private:
    Ref<Map> map_;
};
