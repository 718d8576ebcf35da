// The player's per-step collision and the builder's per-frame ray casts.
#include <benchmark/benchmark.h>

#include <memory>

#include "character/CharacterCollider.h"
#include "character/MapRayIntersection.h"
#include "engine/Engine.h"
#include "support/QuietConfig.h"
#include "support/TestWorld.h"
#include "world/BlockSet.h"
#include "world/Map.h"

namespace {

// Stone up to y 10 over a 32 x 32 area, a wall along x = 4 and z = 4, and
// the player's capsule (1.7 high, radius 0.35) standing in the corner.
struct Scene {
    Engine engine{QuietConfig()};
    Map* map = nullptr;
    CharacterCollider* collider = nullptr;

    Scene() {
        engine.scene().Build([&] {
            map = &AddTestMap(engine.scene());
            GameObject& player = engine.scene().CreateObject("Player");
            collider = &player.AddComponent<CharacterCollider>();
            collider->height = 1.7f;
            collider->radius = 0.35f;
        });
        const Block* stone = map->GetBlockSet()->GetBlock(0);
        for (int x = -16; x < 16; ++x)
            for (int z = -16; z < 16; ++z) {
                for (int y = 0; y <= 10; ++y) map->SetBlock(stone, x, y, z);
                if (x == 4 || z == 4)
                    for (int y = 11; y <= 13; ++y) map->SetBlock(stone, x, y, z);
            }
    }
};

// One physics step of a player pressing into the corner: the most pushes a
// step can take.
void BM_CharacterMoveIntoCorner(benchmark::State& state) {
    Scene s;
    Transform& t = s.collider->transform();
    for (auto _ : state) {
        t.SetPosition({3.0f, 10.5f, 3.0f});
        s.collider->Move({0.12f, -0.008f, 0.12f});
        benchmark::DoNotOptimize(s.collider->groundNormal);
    }
}
BENCHMARK(BM_CharacterMoveIntoCorner);

// One physics step of a player standing still on the ground.
void BM_CharacterMoveStanding(benchmark::State& state) {
    Scene s;
    s.collider->transform().SetPosition({0.0f, 10.5f, 0.0f});
    for (auto _ : state) {
        s.collider->Move({0.0f, -0.008f, 0.0f});
        benchmark::DoNotOptimize(s.collider->groundNormal);
    }
}
BENCHMARK(BM_CharacterMoveStanding);

// The builder's cursor ray at its worst: a diagonal 10-unit ray scanning a
// 9 x 9 x 9 box that ends in the ground.
void BM_CursorRayDiagonal(benchmark::State& state) {
    Scene s;
    const Ray ray{{0.0f, 16.0f, 0.0f}, glm::normalize(glm::vec3(1.0f, -1.0f, 1.0f))};
    for (auto _ : state)
        benchmark::DoNotOptimize(MapRayIntersection::Intersection(*s.map, ray, 10));
}
BENCHMARK(BM_CursorRayDiagonal);

}  // namespace
