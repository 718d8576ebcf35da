#pragma once
#include <memory>

#include "platform/Scene.h"
#include "world/BlockSet.h"
#include "world/Map.h"

// A map object whose block set holds one block, "Stone"; call inside Scene::Build.
inline Map& AddStoneMap(Scene& scene) {
    GameObject& world = scene.CreateObject("Map");
    BlockSet& set = world.AddComponent<BlockSet>();
    auto atlas = std::make_shared<Atlas>();
    set.SetAtlases({atlas});
    auto stone = std::make_unique<Cube>();
    stone->SetName("Stone");
    stone->SetAtlas(atlas);
    set.Add(std::move(stone));
    return world.AddComponent<Map>();
}
