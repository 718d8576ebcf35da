/*
 * Lays square tiles over the disc around a centre. Tiles starts from a grid of coarse squares,
 * drops those wholly out of range, cuts the ones near the real chunks into four, and marks each
 * tile that stays with what its mesh may leave out. Keeps reads the clip back from the key, cell
 * by cell. No state lives between calls, so equal arguments give equal lists in the same order.
 */
#include "horizon/FarLayout.h"

#include <algorithm>
#include <cmath>

#include "world/CubeFace.h"

namespace {
// Rounds down for negative a too, given b > 0: -1 over 64 gives -1, where plain division gives 0
// and would miss the tile before the origin.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

namespace {
// Distance from (x, z) to the nearest point of the box [x0, x1) x [z0, z1).
float BoxDistance(float x0, float z0, float x1, float z1, float x, float z) {
    const float dx = std::max({x0 - x, 0.0f, x - x1});
    const float dz = std::max({z0 - z, 0.0f, z - z1});
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

bool FarLayout::Keeps(const FarTileKey& key, int i, int j) {
    if (key.clip <= 0) return true;
    const int s = Step(key.level);
    const float x0 = float(Origin(key.level, key.tx) + i * s);
    const float z0 = float(Origin(key.level, key.tz) + j * s);
    // A cell counts by its nearest point, so one that the circle only crosses stays whole.
    return BoxDistance(x0, z0, x0 + float(s), z0 + float(s), float(key.clipX * CLIP_STEP),
                       float(key.clipZ * CLIP_STEP)) <= float(key.clip);
}

float FarLayout::Distance(const FarTileKey& key, float x, float z) {
    const float w = float(Width(key.level));
    const float x0 = float(Origin(key.level, key.tx)), z0 = float(Origin(key.level, key.tz));
    return BoxDistance(x0, z0, x0 + w, z0 + w, x, z);
}

std::vector<FarTileKey> FarLayout::Tiles(int centreX, int centreZ, int radius, int edge,
                                         int cutReach, int awayMargin) {
    std::vector<FarTileKey> out;
    if (radius <= 0) return out;
    const float cx = float(centreX), cz = float(centreZ);
    // The coarsest level whose tiles are no wider than the horizon's diameter.
    int top = 0;
    while (top < MAX_LEVEL && Width(top + 1) <= 2 * radius) ++top;
    // With radius 500, top is 3: a width of 512 fits into the diameter of 1000, 1024 does not.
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
        // A level 3 tile, 512 wide, splits when it starts less than 76.8 blocks past `edge`.
        // Nearer than `edge` the difference is negative, so a tile there splits at any level above
        // 0.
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
        // The farthest corner past the horizon: keep only what is near enough
        // to a centre rounded to CLIP_STEP, which lies within CLIP_STEP of this one.
        const float fx = std::max(std::abs(float(x0) - cx), std::abs(float(x1) - cx));
        const float fz = std::max(std::abs(float(z0) - cz), std::abs(float(z1) - cz));
        const int reach = radius + awayMargin;
        if (fx * fx + fz * fz > float(reach) * float(reach)) {
            // Rounding moves the centre by up to 16 blocks an axis, about 22.6 on the diagonal, so
            // the extra 32 still covers the whole of `reach`.
            key.clip = reach + CLIP_STEP;
            key.clipX = int(std::lround(cx / float(CLIP_STEP)));
            key.clipZ = int(std::lround(cz / float(CLIP_STEP)));
        }
        out.push_back(key);
    }
    std::sort(out.begin(), out.end(), [&](const FarTileKey& a, const FarTileKey& b) {
        const float da = Distance(a, cx, cz), db = Distance(b, cx, cz);
        // std::sort keeps no order among equals, so tiles at the same distance are ordered by key.
        return da != db ? da < db : a < b;
    });
    return out;
}
