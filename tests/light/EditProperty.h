#pragma once
// Seeded random edits checked against light from scratch, for the light
// property tests on random and on generated ground: chunk columns -1..2 are
// built and edits stay in columns 0..1, so no edit light reaches an unbuilt
// column. After every edit block light and sun light equal a from-scratch
// light of the same world, and every chunk whose mesh would change is marked.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "light/LitWorld.h"
#include "light/WorldEdit.h"

namespace edit_property {

inline constexpr int FIRST_COLUMN = -1, LAST_COLUMN = 2;
inline constexpr int EDIT_MIN = 0, EDIT_MAX = 31;
inline const Vector3i CHECK_MIN(FIRST_COLUMN * 16 - 1, -1, FIRST_COLUMN * 16 - 1);
inline const Vector3i CHECK_MAX(LAST_COLUMN * 16 + 16, 0,
                                LAST_COLUMN * 16 + 16);  // y: the world's top

inline std::vector<Vector3i> ColumnsIn(std::mt19937& rng) {
    std::vector<Vector3i> out;
    for (int cz = FIRST_COLUMN; cz <= LAST_COLUMN; ++cz)
        for (int cx = FIRST_COLUMN; cx <= LAST_COLUMN; ++cx) out.emplace_back(cx, 0, cz);
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

// Runs a routine to its end without frames.
inline void RunNow(Routine routine) {
    Routine::Handle h = routine.Release();
    while (!h.done()) h.resume();
    auto error = h.promise().error;
    h.destroy();
    if (error) std::rethrow_exception(error);
}

inline int Pick(std::mt19937& rng, int lo, int hi) {
    return std::uniform_int_distribution(lo, hi)(rng);
}

// A cell near the ground of the edited columns: often on a chunk border or
// corner, at the top, on it or below it.
inline Vector3i EditCell(LitWorld& w, std::mt19937& rng) {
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
inline void EditAndCheck(LitWorld& w, std::mt19937& rng, int edits) {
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

inline void ShowAll(LitWorld& w) {
    for (int cz = FIRST_COLUMN; cz <= LAST_COLUMN; ++cz)
        for (int cx = FIRST_COLUMN; cx <= LAST_COLUMN; ++cx) w.ShowColumn(cx, cz);
    w.Frame();
}

}  // namespace edit_property
