#pragma once
#include <vector>

#include "engine/Engine.h"
#include "support/QuietConfig.h"
#include "support/TestBlocks.h"
#include "world/Chunk.h"
#include "world/ChunkChanges.h"
#include "world/Map.h"

// What the map told its change seam, in order; every chunk reads as never shown.
struct RecordedChanges : ChunkChanges {
    enum class Kind { Cells, Light, Unloading };
    struct Change {
        Kind kind;
        Vector3i chunk;
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> changes;

    void CellsChanged(Chunk& chunk) override {
        changes.push_back({Kind::Cells, chunk.GetPosition()});
    }
    void LightChanged(Chunk& chunk) override {
        changes.push_back({Kind::Light, chunk.GetPosition()});
    }
    View ViewOf(const Chunk&) const override { return View::None; }
    bool RebuildPending(const Chunk&) const override { return false; }
    void ChunkUnloading(Chunk& chunk) override {
        changes.push_back({Kind::Unloading, chunk.GetPosition()});
    }
};

// An engine whose scene holds the object "Map" with the standard test
// blocks and the map, its change seam a recording one: the world layer
// alone, without the meshes that show it.
struct MapWorld : StandardBlocks {
    MapWorld() {
        engine.scene().Build([&] {
            GameObject& object = engine.scene().CreateObject("Map");
            blockSet = &AddTestBlockSet(object);
            map = &object.AddComponent<Map>();
        });
        FindIn(*blockSet);
        map->SetChunkChanges(&seam);
    }

    Engine engine{QuietConfig(1)};
    RecordedChanges seam;
    BlockSet* blockSet = nullptr;
    Map* map = nullptr;
};
