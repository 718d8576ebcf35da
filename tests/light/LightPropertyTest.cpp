// Random ground lit in any column order, then seeded random edits: first
// light and every edit's light equal light from scratch (generated ground:
// tests/generation).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Sanitized.h"
#include "light/EditProperty.h"
#include "light/LitWorld.h"

using namespace edit_property;

namespace {

// Uneven ground of stone with caves, overhangs and blocks of every kind,
// emitters among them, crossing the chunk borders at y 16 and 32.
void RandomGround(LitWorld& w, std::mt19937& rng) {
    std::vector<const Block*> kinds = w.Kinds();
    const Block* stone = w.set->GetBlock("Stone");
    for (int z = FIRST_COLUMN * 16; z < LAST_COLUMN * 16 + 16; ++z)
        for (int x = FIRST_COLUMN * 16; x < LAST_COLUMN * 16 + 16; ++x) {
            int h = 20 + int(8 * std::sin(x * 0.21) + 6 * std::cos(z * 0.17)) + Pick(rng, 0, 3);
            for (int y = 0; y <= h + 4; ++y) {
                int roll = Pick(rng, 0, 99);
                const Block* b =
                    y <= h ? (roll < 72   ? stone
                              : roll < 86 ? nullptr
                                          : kinds[Pick(rng, 0, int(kinds.size()) - 1)])
                           : (roll < 3 ? kinds[Pick(rng, 1, int(kinds.size()) - 1)] : nullptr);
                if (b) w.map->SetBlock(b, x, y, z);
            }
        }
}

}  // namespace

TEST(LightProperty, RandomWorldsFirstLightAndEditsMatchLightFromScratch) {
    const int seeds = sanitized::Cases(6, 2);
    for (unsigned seed = 1; seed <= unsigned(seeds); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        LitWorld w;
        RandomGround(w, rng);
        // Any order of first light gives the same light.
        for (Vector3i c : ColumnsIn(rng)) w.FirstLight(c.x, c.z);
        const int top = w.map->GetChunks().GetMaxY() * 16;
        ASSERT_EQ(w.LightDifferences(CHECK_MIN, {CHECK_MAX.x, top, CHECK_MAX.z}), "");
        ShowAll(w);
        EditAndCheck(w, rng, 40);
    }
}
