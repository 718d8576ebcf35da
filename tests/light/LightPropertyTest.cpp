// Seeded random edits against light from scratch: after every edit block
// light and sun light equal a from-scratch light of the same world, and every
// chunk whose mesh would change is marked.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Sanitized.h"
#include "generation/TerrainGenerator.h"
#include "generation/TreeGenerator.h"
#include "light/LitWorld.h"
#include "light/WorldEdit.h"

namespace {

// Chunk columns -1..2 are built; edits stay in columns 0..1, so that no edit
// light reaches an unbuilt column.
constexpr int FIRST_COLUMN = -1, LAST_COLUMN = 2;
constexpr int EDIT_MIN = 0, EDIT_MAX = 31;
const Vector3i CHECK_MIN(FIRST_COLUMN * 16 - 1, -1, FIRST_COLUMN * 16 - 1);
const Vector3i CHECK_MAX(LAST_COLUMN * 16 + 16, 0, LAST_COLUMN * 16 + 16);  // y: the world's top

std::vector<Vector3i> ColumnsIn(std::mt19937& rng) {
    std::vector<Vector3i> out;
    for (int cz = FIRST_COLUMN; cz <= LAST_COLUMN; ++cz)
        for (int cx = FIRST_COLUMN; cx <= LAST_COLUMN; ++cx) out.emplace_back(cx, 0, cz);
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

// Runs a routine to its end without frames.
void RunNow(Routine routine) {
    Routine::Handle h = routine.Release();
    while (!h.done()) h.resume();
    auto error = h.promise().error;
    h.destroy();
    if (error) std::rethrow_exception(error);
}

int Pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rng); }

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

// A cell near the ground of the edited columns: often on a chunk border or
// corner, at the top, on it or below it.
Vector3i EditCell(LitWorld& w, std::mt19937& rng) {
    const int borders[] = {0, 15, 16, 31};
    auto coord = [&] {
        return Pick(rng, 0, 2) == 0 ? borders[Pick(rng, 0, 3)] : Pick(rng, EDIT_MIN, EDIT_MAX);
    };
    int x = coord(), z = coord();
    int top = w.map->GetMaxY(x, z);
    int y;
    switch (Pick(rng, 0, 4)) {
        case 0:
            y = top;
            break;
        case 1:
            y = top + 1;
            break;
        case 2:
            y = Pick(rng, 0, 1) ? 15 + Pick(rng, 0, 1) : 31 + Pick(rng, 0, 1);
            break;
        default:
            y = Pick(rng, std::max(0, top - 8), top);
            break;
    }
    return {x, y, z};
}

// Random edits with every kind of the set; checks after each one.
void EditAndCheck(LitWorld& w, std::mt19937& rng, int edits) {
    std::vector<const Block*> kinds = w.Kinds();
    for (int i = 0; i < edits; ++i) {
        Vector3i pos = EditCell(w, rng);
        const Block* block = Pick(rng, 0, 1) ? nullptr : kinds[Pick(rng, 0, int(kinds.size()) - 1)];
        SCOPED_TRACE("edit " + std::to_string(i) + ": " + (block ? block->GetName() : "air") +
                     " at " + pos.ToString());
        SetBlockAndRecompute(*w.map, BlockData(block), pos);
        const int top = w.map->GetChunks().GetMaxY() * 16;
        ASSERT_EQ(w.LightDifferences(CHECK_MIN, {CHECK_MAX.x, top, CHECK_MAX.z}), "");
        ASSERT_EQ(w.RayDifferences({EDIT_MIN, 0, EDIT_MIN}, {EDIT_MAX, 0, EDIT_MAX}), "");
        ASSERT_EQ(w.StaleChunks(), "");
        w.Frame();
    }
}

void ShowAll(LitWorld& w) {
    for (int cz = FIRST_COLUMN; cz <= LAST_COLUMN; ++cz)
        for (int cx = FIRST_COLUMN; cx <= LAST_COLUMN; ++cx) w.ShowColumn(cx, cz);
    w.Frame();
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
