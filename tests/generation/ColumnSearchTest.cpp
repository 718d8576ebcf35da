// The streamer's column search with its cursor against a plain scan of the
// whole view square, over random worlds where columns get built, taken on,
// unloaded and the centre moves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <utility>

#include "generation/ColumnSearch.h"

namespace {

using Columns = std::set<std::pair<int, int>>;

// The nearest column not in `done`, ties to the first in z-then-x order; the
// 3x3 around the centre always counts.
std::optional<Vector3i> ScanSquare(Vector3i centre, int radius, const Columns& done) {
    std::optional<Vector3i> best;
    int bestD = 0;
    for (int z = centre.z - radius; z <= centre.z + radius; ++z)
        for (int x = centre.x - radius; x <= centre.x + radius; ++x) {
            const int dx = x - centre.x, dz = z - centre.z, d = dx * dx + dz * dz;
            const bool near = std::abs(dx) <= 1 && std::abs(dz) <= 1;
            if (d > radius * radius && !near) continue;
            if (best && d >= bestD) continue;
            if (done.count({x, z})) continue;
            best = Vector3i(x, 0, z);
            bestD = d;
        }
    return best;
}

}  // namespace

TEST(ColumnSearch, TakesColumnsInTheOrderOfAFullScan) {
    std::mt19937 random(7);
    for (int world = 0; world < 40; ++world) {
        ColumnSearch search;
        Columns done;  // built or under way
        // Some columns already there, as after a walk.
        for (int i = 0; i < 60; ++i)
            done.insert({int(random() % 21) - 10, int(random() % 21) - 10});
        Vector3i centre(0, 0, 0);
        int radius = 1 + int(random() % 8);
        for (int step = 0; step < 300; ++step) {
            const unsigned what = random() % 20;
            if (what == 0) {
                centre =
                    Vector3i(centre.x + int(random() % 3) - 1, 0, centre.z + int(random() % 3) - 1);
            } else if (what == 1) {
                radius = 1 + int(random() % 8);
            } else if (what == 2 && !done.empty()) {
                // An unload: the search must look again from the start.
                auto it = done.begin();
                std::advance(it, long(random() % done.size()));
                done.erase(it);
                search.Restart();
            }
            const auto expected = ScanSquare(centre, radius, done);
            const auto got = search.Next(centre, radius, [&](Vector3i c) {
                return done.count({c.x, c.z}) > 0;
            });
            ASSERT_EQ(got.has_value(), expected.has_value()) << world << " " << step;
            if (!got) continue;
            ASSERT_EQ(got->x, expected->x) << world << " " << step;
            ASSERT_EQ(got->z, expected->z) << world << " " << step;
            done.insert({got->x, got->z});
        }
    }
}
