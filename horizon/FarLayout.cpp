#include "horizon/FarLayout.h"

#include <algorithm>
#include <cmath>

#include "world/CubeFace.h"

namespace {
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

float FarLayout::Distance(const FarTileKey& key, float x, float z) {
    const float w = float(Width(key.level));
    const float x0 = float(Origin(key.level, key.tx)), z0 = float(Origin(key.level, key.tz));
    const float dx = std::max({x0 - x, 0.0f, x - (x0 + w)});
    const float dz = std::max({z0 - z, 0.0f, z - (z0 + w)});
    return std::sqrt(dx * dx + dz * dz);
}

std::vector<FarTileKey> FarLayout::Tiles(int centreX, int centreZ, int radius, int edge,
                                         int cutReach, int awayMargin) {
    std::vector<FarTileKey> out;
    if (radius <= 0) return out;
    const float cx = float(centreX), cz = float(centreZ);
    // The coarsest level whose tiles are no wider than the horizon's diameter.
    int top = 0;
    while (top < MAX_LEVEL && Width(top + 1) <= 2 * radius) ++top;
    const int w = Width(top);
    std::vector<FarTileKey> stack;
    for (int tz = FloorDiv(centreZ - radius, w); tz <= FloorDiv(centreZ + radius, w); ++tz)
        for (int tx = FloorDiv(centreX - radius, w); tx <= FloorDiv(centreX + radius, w); ++tx)
            stack.push_back({top, tx, tz, false, 0});
    while (!stack.empty()) {
        FarTileKey key = stack.back();
        stack.pop_back();
        const float d = Distance(key, cx, cz);
        if (d > float(radius)) continue;
        if (key.level > 0 && d - float(edge) < SPLIT * float(Width(key.level))) {
            for (int k = 0; k < 4; ++k)
                stack.push_back({key.level - 1, key.tx * 2 + (k & 1), key.tz * 2 + (k >> 1)});
            continue;
        }
        key.cuttable = d < float(cutReach);
        const int x0 = Origin(key.level, key.tx), z0 = Origin(key.level, key.tz);
        const int x1 = x0 + Width(key.level), z1 = z0 + Width(key.level);
        auto bit = [](CubeFace f) { return uint8_t(1u << int(f)); };
        if (x0 > centreX + awayMargin) key.away |= bit(CubeFace::Right);
        if (x1 < centreX - awayMargin) key.away |= bit(CubeFace::Left);
        if (z0 > centreZ + awayMargin) key.away |= bit(CubeFace::Front);
        if (z1 < centreZ - awayMargin) key.away |= bit(CubeFace::Back);
        out.push_back(key);
    }
    std::sort(out.begin(), out.end(), [&](const FarTileKey& a, const FarTileKey& b) {
        const float da = Distance(a, cx, cz), db = Distance(b, cx, cz);
        return da != db ? da < db : a < b;
    });
    return out;
}
