/*
 * Builds a small block world in its constructor and hands tests plain pointers into it. The engine
 * starts first from a quiet, seeded config, then one scene build creates the object, fills its
 * block set from the given names and adds the map. Tests afterwards look blocks up by name and
 * compare them by address with what a cell holds.
 */
#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "world/BlockSet.h"
#include "world/Map.h"

// An engine with one scene object holding a block set of plain cubes (water
// a fluid in a see-through atlas) and a map. Extra components go on the same
// object through `more`.
struct TestWorld {
    explicit TestWorld(std::initializer_list<const char*> names = {"Water", "Grass", "Dirt", "Sand",
                                                                   "Stone", "Snow", "Ice", "Wood",
                                                                   "Leaves"},
                       uint64_t seed = 1, std::function<void(TestWorld&)> more = {})
        : engine(Config(seed)) {
        engine.scene().Build([&] {
            object = &engine.scene().CreateObject("Map");
            set = &object->AddComponent<BlockSet>();
            auto opaque = std::make_shared<Atlas>();
            auto clear = std::make_shared<Atlas>();
            clear->SetAlpha(true);
            set->SetAtlases({opaque, clear});
            for (const char* name : names) {
                std::unique_ptr<Block> block;
                if (std::string(name) == "Water") {
                    block = std::make_unique<Fluid>();
                    block->SetAtlas(clear);
                } else {
                    block = std::make_unique<Cube>();
                    block->SetAtlas(std::string(name) == "Leaves" ? clear : opaque);
                }
                block->SetName(name);
                set->Add(std::move(block));
            }
            map = &object->AddComponent<Map>();
            // Runs last in the build, so the callback finds `object`, `set` and `map` already
            // filled in.
            if (more) more(*this);
        });
    }

    // Static because the initializer list needs it for the engine's argument, before any member
    // exists.
    static EngineConfig Config(uint64_t seed) {
        EngineConfig c;
        c.seed = seed;
        c.echoLog = false;
        return c;
    }

    const Block* B(const char* name) const { return set->GetBlock(name); }
    const Block* At(int x, int y, int z) const { return map->GetBlock(x, y, z).block; }

    Engine engine;
    // These three own nothing: the build assigns them from references that the scene and the
    // object return.
    GameObject* object = nullptr;
    BlockSet* set = nullptr;
    Map* map = nullptr;
};
