// A frame of the creature game: the first spawning's fourteen wild creatures
// wandering on screen, plus a companion, each with its motor and triggers.
#include <benchmark/benchmark.h>

#include <memory>

#include "creatures/AnimalAI.h"
#include "creatures/GameSession.h"
#include "creatures/Visible.h"
#include "engine/Engine.h"
#include "scenes/CreatureTemplates.h"
#include "support/QuietConfig.h"
#include "support/TestWorld.h"
#include "world/BlockSet.h"
#include "world/Map.h"

namespace {

// A walled stone plateau (top 55.5) 48 x 48, the player and the creatures on it.
struct CreatureScene {
    Engine engine{QuietConfig()};

    explicit CreatureScene(bool companion) {
        Map* map = nullptr;
        engine.scene().Build([&] {
            engine.scene().CreateObject("GameSession").AddComponent<GameSession>();
            map = &AddTestMap(engine.scene());
            GameObject& player = engine.scene().CreateObject("Player");
            player.SetTag("Player");
            player.transform().SetPosition({0, 55.5f, -30});
        });
        const Block* stone = map->GetBlockSet()->GetBlock(0);
        // Walled in three high, past any jump: long runs keep every creature.
        for (int x = -24; x < 24; ++x)
            for (int z = -24; z < 24; ++z) {
                map->SetBlock(stone, x, 55, z);
                if (x == -24 || x == 23 || z == -24 || z == 23)
                    for (int y = 56; y <= 58; ++y) map->SetBlock(stone, x, y, z);
            }
        auto slots = WildSlotTemplates();
        for (size_t i = 0; i < slots.size(); ++i) {
            glm::vec3 at{float(i % 4) * 8 - 12, 55.5f, float(i / 4) * 8 - 12};
            GameObject& o = engine.scene().Instantiate(slots[i], at, glm::quat(1, 0, 0, 0));
            o.GetComponentInChildren<Visible>(true)->visible = true;  // all wander
        }
        if (companion)
            engine.scene().Instantiate(CompanionTemplate("Flarnet", 1), {0, 55.5f, -20},
                                       glm::quat(1, 0, 0, 0));
        for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);  // settle on the ground
    }
};

void BM_CreatureFrame(benchmark::State& state) {
    CreatureScene scene(state.range(0) != 0);
    for (auto _ : state) scene.engine.Frame(1.0 / 60);
    const size_t left = scene.engine.scene().FindObjectsOfType<AnimalAI>().size();
    if (left != 14) state.SkipWithError("creatures left the plateau");
    state.SetLabel(state.range(0) ? "14 wild + companion" : "14 wild");
}
BENCHMARK(BM_CreatureFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
