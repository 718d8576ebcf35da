#pragma once
// A small world for tests and benchmarks: an engine whose scene holds one
// object, "Map", with a block set built in code and the map, so that they do
// not depend on the game's block content.
//
// Blocks are named; the name decides the kind (see TestBlockFor). Three
// atlases: "Opaque", "Alpha" (see-through) and "Plants" (see-through). Each
// face of a cube gets its own rectangle so that tests can tell them apart.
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
#include "world/BlockSet.h"
#include "world/Map.h"

// The standard set: a plain cube, a see-through one, a fluid, two light
// sources and one block of each remaining kind.
inline constexpr std::array<const char*, 7> STANDARD_BLOCKS = {"Stone", "Glass",  "Water", "Lamp",
                                                               "Dim",   "Cactus", "Plant"};
// What the terrain and tree generators look up by name.
inline constexpr std::array<const char*, 9> TERRAIN_BLOCKS = {
    "Water", "Grass", "Dirt", "Sand", "Stone", "Snow", "Ice", "Wood", "Leaves"};

enum TestAtlas { OPAQUE_ATLAS, ALPHA_ATLAS, PLANTS_ATLAS, TEST_ATLAS_COUNT };

// The block a name stands for: Water a fluid, Cactus a cactus, Plant a
// crossed plant; Glass and Leaves see-through cubes; Lamp gives light 15 and
// Dim light 2; any other name a plain cube.
inline std::unique_ptr<Block> TestBlockFor(std::string_view name,
                                           const std::array<std::shared_ptr<Atlas>, 3>& atlases) {
    std::unique_ptr<Block> block;
    TestAtlas atlas = OPAQUE_ATLAS;
    if (name == "Water") {
        auto fluid = std::make_unique<Fluid>();
        fluid->face = {0.5f, 0.5f, 0.25f, 0.25f};
        block = std::move(fluid);
        atlas = ALPHA_ATLAS;
    } else if (name == "Cactus") {
        auto cactus = std::make_unique<Cactus>();
        cactus->side = {0.0f, 0.5f, 0.25f, 0.25f};
        cactus->slice = {0.25f, 0.5f, 0.25f, 0.25f};
        block = std::move(cactus);
    } else if (name == "Plant") {
        auto plant = std::make_unique<Cross>();
        plant->face = {0.0f, 0.0f, 0.5f, 0.5f};
        block = std::move(plant);
        atlas = PLANTS_ATLAS;
    } else {
        auto cube = std::make_unique<Cube>();
        cube->forward = {0.00f, 0, 0.25f, 0.25f};
        cube->back = {0.25f, 0, 0.25f, 0.25f};
        cube->right = {0.50f, 0, 0.25f, 0.25f};
        cube->left = {0.75f, 0, 0.25f, 0.25f};
        cube->up = {0.00f, 0.25f, 0.25f, 0.25f};
        cube->down = {0.25f, 0.25f, 0.25f, 0.25f};
        block = std::move(cube);
        if (name == "Glass" || name == "Leaves") atlas = ALPHA_ATLAS;
    }
    block->SetName(std::string(name));
    block->SetAtlas(atlases[atlas]);
    block->SetLight(name == "Lamp" ? 15 : name == "Dim" ? 2 : 0);
    return block;
}

// Adds a block of type T named `name` using `atlas` to `set`.
template <class T>
T& AddBlock(BlockSet& set, std::string name, std::shared_ptr<Atlas> atlas, int light = 0) {
    auto block = std::make_unique<T>();
    block->SetName(std::move(name));
    block->SetAtlas(std::move(atlas));
    block->SetLight(light);
    T& ref = *block;
    set.Add(std::move(block));
    return ref;
}

inline std::shared_ptr<Atlas> MakeTestAtlas(const std::string& name, bool alpha) {
    auto atlas = std::make_shared<Atlas>();
    atlas->SetName(name);
    atlas->SetWidth(4);
    atlas->SetHeight(4);
    atlas->SetAlpha(alpha);
    auto material = std::make_shared<Material>();
    material->name = name;
    atlas->SetMaterial(material);
    return atlas;
}

// Adds the object "Map" with a block set of `names` and the map; call inside
// Scene::Build.
template <class Names = decltype(STANDARD_BLOCKS)>
Map& AddTestMap(Scene& scene, const Names& names = STANDARD_BLOCKS) {
    GameObject& object = scene.CreateObject("Map");
    BlockSet& set = object.AddComponent<BlockSet>();
    const std::array<std::shared_ptr<Atlas>, 3> atlases = {MakeTestAtlas("Opaque", false),
                                                           MakeTestAtlas("Alpha", true),
                                                           MakeTestAtlas("Plants", true)};
    set.SetAtlases({atlases.begin(), atlases.end()});
    for (const char* name : names) set.Add(TestBlockFor(name, atlases));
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

struct TestWorld {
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
            stone = Find<Cube>("Stone");
            glass = Find<Cube>("Glass");
            lamp = Find<Cube>("Lamp");
            dim = Find<Cube>("Dim");
            water = Find<Fluid>("Water");
            cactus = Find<Cactus>("Cactus");
            plant = Find<Cross>("Plant");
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
    // The standard blocks, nullptr when the set does not hold them.
    const Cube* stone = nullptr;
    const Cube* glass = nullptr;
    const Cube* lamp = nullptr;
    const Cube* dim = nullptr;
    const Fluid* water = nullptr;
    const Cactus* cactus = nullptr;
    const Cross* plant = nullptr;

private:
    template <class T>
    const T* Find(const char* name) const {
        return dynamic_cast<const T*>(blockSet->GetBlock(name));
    }
};
