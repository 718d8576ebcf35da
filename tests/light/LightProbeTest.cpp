#include <gtest/gtest.h>

#include "LitWorld.h"
#include "engine/MeshRenderer.h"
#include "light/WorldEdit.h"
#include "world/LightProbe.h"

namespace {

// A model's light follows the cell it stands in: full sun in the open, dark
// in a closed stone room, warm block light beside a lamp in that room.
TEST(LightProbe, ModelsTakeTheLightWhereTheyStand) {
    LitWorld w;
    const Block* stone = w.set->GetBlock("Stone");
    const Block* lamp = w.set->GetBlock("Lamp");
    ASSERT_TRUE(stone && lamp);
    for (int x = -8; x <= 8; ++x)
        for (int z = -8; z <= 8; ++z) w.map->SetBlock(stone, x, 40, z);
    w.FirstLight(0, 0);
    // A closed room: x, z in 2..6, floor at 40, walls and roof at 41..44.
    for (int x = 1; x <= 7; ++x)
        for (int z = 1; z <= 7; ++z)
            for (int y = 41; y <= 44; ++y)
                if (x == 1 || x == 7 || z == 1 || z == 7 || y == 44)
                    SetBlockAndRecompute(*w.map, BlockData(stone), {x, y, z});

    MeshRenderer* renderer = nullptr;
    LightProbe* probe = nullptr;
    w.engine.scene().Build([&] {
        GameObject& model = w.engine.scene().CreateObject("Model");
        probe = &model.AddComponent<LightProbe>();
        renderer = &w.engine.scene().CreateObject("Body", &model).AddComponent<MeshRenderer>();
    });
    auto settle = [&](glm::vec3 at) {
        probe->transform().SetPosition(at);
        for (int i = 0; i < 60; ++i) w.Frame();  // past the easing
        return renderer->light;
    };

    const glm::vec2 open = settle({-5, 40.5f, -5});
    EXPECT_NEAR(open.y, 1.0f, 0.01f) << "sun in the open";
    const glm::vec2 room = settle({4, 40.5f, 4});
    EXPECT_LT(room.y, 0.2f) << "no sun inside the closed room";
    EXPECT_LT(room.x, 0.1f) << "and no lamp yet";
    SetBlockAndRecompute(*w.map, BlockData(lamp), {3, 41, 4});
    const glm::vec2 lit = settle({4, 40.5f, 4});
    EXPECT_GT(lit.x, 0.8f) << "a lamp one block away";
    // Easing: one frame after stepping outside it is still mostly the room's light.
    probe->transform().SetPosition({-5, 40.5f, -5});
    w.Frame();
    EXPECT_LT(renderer->light.y, 0.5f);
}

}  // namespace
