/*
 * Sets up an engine with a scene holding one object that carries a block set and a map, for tests
 * to fill and read. The constructor makes three atlases, then the blocks that use them, and keeps
 * a plain pointer to each block so that tests can place it and compare against it. Tests then
 * change the map through Fill or directly, and run the engine with Frame.
 */
#pragma once
// A small world for light and mesh tests: a map with a block set built in
// code, so the tests do not depend on the game's block content.
#include <memory>
#include <string>

#include "mesh/ChunkRenderer.h"
#include "platform/Engine.h"
#include "world/BlockSet.h"
#include "world/Map.h"

struct TestWorld {
    // Declared first, so it is built before the constructor body needs its scene. The pointers
    // below do not own what they point to.
    Engine engine{Config()};
    BlockSet* blockSet = nullptr;
    Map* map = nullptr;
    GameObject* mapObject = nullptr;

    // Atlas 0 opaque, atlas 1 see-through, atlas 2 see-through plants.
    const Cube* stone = nullptr;     // atlas 0
    const Cube* glass = nullptr;     // atlas 1, see-through
    const Cube* lamp = nullptr;      // atlas 0, light 15
    const Cube* dim = nullptr;       // atlas 0, light 2
    const Fluid* water = nullptr;    // atlas 1
    const Cactus* cactus = nullptr;  // atlas 0
    const Cross* plant = nullptr;    // atlas 2

    TestWorld() {
        Scene& scene = engine.scene();
        scene.Build([&] {
            mapObject = &scene.CreateObject("Map");
            blockSet = &mapObject->AddComponent<BlockSet>();
            auto opaque = MakeAtlas("Opaque", false);
            auto alpha = MakeAtlas("Alpha", true);
            auto plants = MakeAtlas("Plants", true);
            // The order of this list has to agree with the atlas numbers noted beside the block
            // fields.
            blockSet->SetAtlases({opaque, alpha, plants});
            stone = AddCube("Stone", opaque, 0);
            glass = AddCube("Glass", alpha, 0);
            lamp = AddCube("Lamp", opaque, 15);
            dim = AddCube("Dim", opaque, 2);
            auto w = std::make_unique<Fluid>();
            w->SetName("Water");
            w->SetAtlas(alpha);
            w->face = {0.5f, 0.5f, 0.25f, 0.25f};
            // Taken before the move, which leaves `w` null; the cactus and the plant below follow
            // the same order.
            water = w.get();
            blockSet->Add(std::move(w));
            auto c = std::make_unique<Cactus>();
            c->SetName("Cactus");
            c->SetAtlas(opaque);
            // Cactus rectangles start at y 0.5, below which lie those of the cubes sharing the
            // opaque atlas, so the two never overlap.
            c->side = {0.0f, 0.5f, 0.25f, 0.25f};
            c->slice = {0.25f, 0.5f, 0.25f, 0.25f};
            cactus = c.get();
            blockSet->Add(std::move(c));
            auto p = std::make_unique<Cross>();
            p->SetName("Plant");
            p->SetAtlas(plants);
            p->face = {0.0f, 0.0f, 0.5f, 0.5f};
            plant = p.get();
            blockSet->Add(std::move(p));
            map = &mapObject->AddComponent<Map>();
        });
    }

    // Static because it runs while `engine` is being initialised, before the other members are.
    // The fixed seed keeps runs repeatable.
    static EngineConfig Config() {
        EngineConfig c;
        c.seed = 1;
        c.echoLog = false;
        return c;
    }

    static std::shared_ptr<Atlas> MakeAtlas(const std::string& name, bool alpha) {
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

    // Each face gets its own rectangle so that tests can tell them apart.
    const Cube* AddCube(const std::string& name, std::shared_ptr<Atlas> atlas, int light) {
        auto cube = std::make_unique<Cube>();
        cube->SetName(name);
        cube->SetAtlas(std::move(atlas));
        cube->SetLight(light);
        // Four rectangles fill the row at y 0 in steps of 0.25, and up and down start the next row
        // at y 0.25.
        cube->forward = {0.00f, 0, 0.25f, 0.25f};
        cube->back = {0.25f, 0, 0.25f, 0.25f};
        cube->right = {0.50f, 0, 0.25f, 0.25f};
        cube->left = {0.75f, 0, 0.25f, 0.25f};
        cube->up = {0.00f, 0.25f, 0.25f, 0.25f};
        cube->down = {0.25f, 0.25f, 0.25f, 0.25f};
        const Cube* result = cube.get();
        blockSet->Add(std::move(cube));
        return result;
    }

    void Frame() { engine.Frame(1.0 / 60.0); }

    // Fills the box from..to, both corners included.
    void Fill(const Block* block, Vector3i from, Vector3i to) {
        // From (0,0,0) to (1,2,0) sets 2 x 3 x 1 = 6 cells. If a `from` coordinate is above its
        // `to`, nothing is set.
        for (int z = from.z; z <= to.z; ++z)
            for (int y = from.y; y <= to.y; ++y)
                for (int x = from.x; x <= to.x; ++x) map->SetBlock(block, x, y, z);
    }

    // Gives null when the map has no chunk at that position, so check the result before use.
    ChunkRenderer* Renderer(Vector3i chunkPos) {
        Chunk* chunk = map->GetChunk(chunkPos);
        return chunk ? chunk->GetChunkRenderer() : nullptr;
    }
};
