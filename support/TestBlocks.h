#pragma once
// Block sets built in code for tests and benchmarks, so that they do not
// depend on the game's block content.
//
// Blocks are named; the name decides the kind (see TestBlockFor). Three
// atlases: "Opaque", "Alpha" (see-through) and "Plants" (see-through). Each
// face of a cube gets its own rectangle so that tests can tell them apart.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "world/Block.h"
#include "world/BlockSet.h"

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

// Adds a block set of `names` to `object`, over the three test atlases.
template <class Names = decltype(STANDARD_BLOCKS)>
BlockSet& AddTestBlockSet(GameObject& object, const Names& names = STANDARD_BLOCKS) {
    BlockSet& set = object.AddComponent<BlockSet>();
    const std::array<std::shared_ptr<Atlas>, 3> atlases = {MakeTestAtlas("Opaque", false),
                                                           MakeTestAtlas("Alpha", true),
                                                           MakeTestAtlas("Plants", true)};
    set.SetAtlases({atlases.begin(), atlases.end()});
    for (const char* name : names) set.Add(TestBlockFor(name, atlases));
    return set;
}

// The standard blocks of a set, nullptr where it does not hold them.
struct StandardBlocks {
    const Cube* stone = nullptr;
    const Cube* glass = nullptr;
    const Cube* lamp = nullptr;
    const Cube* dim = nullptr;
    const Fluid* water = nullptr;
    const Cactus* cactus = nullptr;
    const Cross* plant = nullptr;

    void FindIn(const BlockSet& set) {
        stone = Find<Cube>(set, "Stone");
        glass = Find<Cube>(set, "Glass");
        lamp = Find<Cube>(set, "Lamp");
        dim = Find<Cube>(set, "Dim");
        water = Find<Fluid>(set, "Water");
        cactus = Find<Cactus>(set, "Cactus");
        plant = Find<Cross>(set, "Plant");
    }

private:
    template <class T>
    static const T* Find(const BlockSet& set, const char* name) {
        return dynamic_cast<const T*>(set.GetBlock(name));
    }
};
