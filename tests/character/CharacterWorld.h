#pragma once
#include <functional>
#include <memory>

#include "character/CharacterCollider.h"
#include "character/CharacterMotor.h"
#include "character/CharacterMotorSwimming.h"
#include "platform/Engine.h"
#include "support/QuietConfig.h"
#include "world/BlockSet.h"
#include "world/Map.h"

// An engine whose scene holds a map (stone, a crossed plant, water) and a
// character with a capsule of height 1.7 and radius 0.35 whose feet stand
// at the origin. Frames last one physics step (0.02 s). `more` adds
// components to the character inside the same build.
struct CharacterWorld {
    static constexpr float kDt = 0.02f;

    explicit CharacterWorld(std::function<void(GameObject&)> more = {}) : engine(QuietConfig()) {
        engine.scene().Build([&] {
            GameObject& world = engine.scene().CreateObject("Map");
            set = &world.AddComponent<BlockSet>();
            auto atlas = std::make_shared<Atlas>();
            set->SetAtlases({atlas});
            stone = Add<Cube>("Stone", atlas);
            plant = Add<Cross>("Plant", atlas);
            water = Add<Fluid>("Water", atlas);
            map = &world.AddComponent<Map>();

            player = &engine.scene().CreateObject("Player");
            collider = &player->AddComponent<CharacterCollider>();
            collider->height = 1.7f;
            collider->radius = 0.35f;
            if (more) more(*player);
        });
    }

    template <class T>
    const Block* Add(const char* name, std::shared_ptr<Atlas> atlas) {
        auto block = std::make_unique<T>();
        block->SetName(name);
        block->SetAtlas(std::move(atlas));
        const Block* b = block.get();
        set->Add(std::move(block));
        return b;
    }

    void Put(const Block* block, int x, int y, int z) { map->SetBlock(block, x, y, z); }
    // Stone from x0..x1, z0..z1 at height y.
    void Floor(int y, int x0 = -5, int x1 = 5, int z0 = -5, int z1 = 5) {
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) Put(stone, x, y, z);
    }

    glm::vec3 Feet() const { return player->transform().position(); }
    void SetFeet(glm::vec3 p) { player->transform().SetPosition(p); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);  // exactly the engine's step
    }

    Engine engine;
    BlockSet* set = nullptr;
    Map* map = nullptr;
    GameObject* player = nullptr;
    CharacterCollider* collider = nullptr;
    const Block* stone = nullptr;
    const Block* plant = nullptr;
    const Block* water = nullptr;
};
