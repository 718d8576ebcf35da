// Generated columns lit in the streamer's order, then seeded random edits:
// first light and every edit's light equal light from scratch.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Sanitized.h"
#include "generation/TerrainGenerator.h"
#include "generation/TreeGenerator.h"
#include "light/EditProperty.h"
#include "light/LitWorld.h"

using namespace edit_property;

TEST(LightProperty, GeneratedColumnsFirstLightAndEditsMatchLightFromScratch) {
    const int seeds = sanitized::Cases(2, 1);
    for (uint64_t seed = 1; seed <= uint64_t(seeds); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng{unsigned(seed)};
        LitWorld w;
        TerrainGenerator terrain(*w.map);
        TreeGenerator tree(*w.map);
        // Streamer order: nearest first, each column generated, lit and shown
        // while the older ones already have meshes.
        std::vector<Vector3i> order = ColumnsIn(rng);
        std::sort(order.begin(), order.end(), [](Vector3i a, Vector3i b) {
            return (a.x * 2 - 1) * (a.x * 2 - 1) + (a.z * 2 - 1) * (a.z * 2 - 1) <
                   (b.x * 2 - 1) * (b.x * 2 - 1) + (b.z * 2 - 1) * (b.z * 2 - 1);
        });
        for (Vector3i c : order) {
            SCOPED_TRACE("column " + c.ToString());
            w.columns.SetBuilt(c.x, c.z);
            RunNow(terrain.Generate(c.x, c.z));
            const int x = c.x * 16 + 8, z = c.z * 16 + 8;
            tree.Generate(x, w.map->GetMaxY(x, z) + 1, z);
            w.FirstLight(c.x, c.z);
            terrain.GeneratePlants(c.x, c.z);
            ASSERT_EQ(w.StaleChunks(true), "");
            w.ShowColumn(c.x, c.z);
            w.Frame();
        }
        const int top = w.map->GetChunks().GetMaxY() * 16;
        ASSERT_EQ(w.LightDifferences(CHECK_MIN, {CHECK_MAX.x, top, CHECK_MAX.z}), "");
        // Generation changes blocks beside older columns without marking them
        // (checked above for light only); edits start from fresh meshes.
        ShowAll(w);
        EditAndCheck(w, rng, 30);
    }
}
