#pragma once
#include <memory>
#include <string>

#include "world/Block.h"
#include "world/BlockSet.h"
#include "world/Map.h"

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

// A numbered block set (stone, glass, water, lamp) and a map that uses it,
// built without a scene.
struct SmallWorld {
    BlockSet set;
    Map map;
    std::shared_ptr<Atlas> opaque = std::make_shared<Atlas>();
    std::shared_ptr<Atlas> clear = std::make_shared<Atlas>();
    Cube& stone;
    Cube& glass;
    Fluid& water;
    Cube& lamp;

    SmallWorld()
        : stone(AddBlock<Cube>(set, "Stone", opaque)),
          glass(AddBlock<Cube>(set, "Glass", clear)),
          water(AddBlock<Fluid>(set, "Water", clear)),
          lamp(AddBlock<Cube>(set, "Lamp", opaque, 15)) {
        clear->SetAlpha(true);
        set.SetAtlases({opaque, clear});
        set.Renumber();
        map.SetBlockSet(&set);
    }
};
