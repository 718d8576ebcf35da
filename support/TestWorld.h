#pragma once
// A small world for tests and benchmarks: an engine whose scene holds one
// object, "Map", with a block set built in code (support/TestBlocks.h), the
// map and the chunk meshes that show it.
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "mesh/ChunkMeshes.h"
#include "mesh/ChunkRenderer.h"
#include "support/QuietConfig.h"
#include "support/TestBlocks.h"
#include "world/BlockSet.h"
#include "world/Map.h"

// Adds the object "Map" with a block set of `names` and the map; call inside
// Scene::Build.
template <class Names = decltype(STANDARD_BLOCKS)>
Map& AddTestMap(Scene& scene, const Names& names = STANDARD_BLOCKS) {
    GameObject& object = scene.CreateObject("Map");
    AddTestBlockSet(object, names);
    Map& map = object.AddComponent<Map>();
    object.AddComponent<ChunkMeshes>();
    return map;
}

// The settings of a streamed test world: its worker threads and view distance.
inline GameSettings StreamSettings(int threads, std::optional<int> viewDistance = std::nullopt) {
    GameSettings settings;
    settings.threads = threads;
    settings.viewDistance = viewDistance;
    return settings;
}

struct TestWorld : StandardBlocks {
    // `more` runs inside the same scene build, after the map exists.
    template <class Names = decltype(STANDARD_BLOCKS)>
    // `settings` are the engine's game settings (e.g. threads).
    explicit TestWorld(const Names& names = STANDARD_BLOCKS, uint64_t seed = 1,
                       std::function<void(TestWorld&)> more = {}, GameSettings settings = {})
        : engine(WithSettings(QuietConfig(seed), std::move(settings))) {
        engine.scene().Build([&] {
            map = &AddTestMap(engine.scene(), names);
            mapObject = &map->gameObject();
            blockSet = mapObject->GetComponent<BlockSet>();
            FindIn(*blockSet);
            if (more) more(*this);
        });
    }
    explicit TestWorld(std::initializer_list<const char*> names, uint64_t seed = 1,
                       std::function<void(TestWorld&)> more = {}, GameSettings settings = {})
        : TestWorld(std::vector<const char*>(names), seed, std::move(more), std::move(settings)) {}

    static EngineConfig WithSettings(EngineConfig config, GameSettings settings) {
        config.settings = std::move(settings);
        return config;
    }

    // The named block, or nullptr.
    const Block* B(const char* name) const { return blockSet->GetBlock(name); }
    const Block* At(int x, int y, int z) const { return map->GetBlock(x, y, z).block; }

    void Put(const Block* block, int x, int y, int z) { map->SetBlock(block, x, y, z); }
    // Fills the box from..to, both corners included.
    void Fill(const Block* block, Vector3i from, Vector3i to) {
        for (int z = from.z; z <= to.z; ++z)
            for (int y = from.y; y <= to.y; ++y)
                for (int x = from.x; x <= to.x; ++x) Put(block, x, y, z);
    }

    void Frame() { engine.Frame(1.0 / 60.0); }

    ChunkRenderer* Renderer(Vector3i chunkPos) {
        Chunk* chunk = map->GetChunk(chunkPos);
        return chunk ? ChunkMeshes::Renderer(*chunk) : nullptr;
    }

    Engine engine;
    GameObject* mapObject = nullptr;
    BlockSet* blockSet = nullptr;
    Map* map = nullptr;
};
