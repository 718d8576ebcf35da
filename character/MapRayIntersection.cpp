#include "character/MapRayIntersection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "world/Map.h"

namespace {
// max and min that keep the second operand on a NaN, so a zero direction
// component on a slab's face leaves the interval as it was.
float Max(float a, float b) { return a > b ? a : b; }
float Min(float a, float b) { return a < b ? a : b; }
int Round(float v) { return int(std::nearbyint(v)); }
}  // namespace

float MapRayIntersection::BlockRayIntersection(glm::vec3 blockPos, const Ray& ray) {
    const glm::vec3 o = ray.origin, d = ray.direction;
    float tNear = -kMiss, tFar = kMiss;
    for (int i = 0; i < 3; ++i) {
        const float lo = blockPos[i] - 0.5f, hi = blockPos[i] + 0.5f;
        if (!(std::abs(d[i]) > std::numeric_limits<float>::denorm_min())) {
            if (o[i] < lo || o[i] > hi) return kMiss;
        }
        float t1 = (lo - o[i]) / d[i], t2 = (hi - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tNear = Max(t1, tNear);
        tFar = Min(t2, tFar);
        if (tNear > tFar) return kMiss;
        if (tFar < 0) return kMiss;
    }
    return tNear > 0 ? tNear : tFar;
}

std::optional<glm::vec3> MapRayIntersection::Intersection(const Map& map, const Ray& ray,
                                                          float distance) {
    const glm::vec3 a = ray.origin, b = ray.origin + ray.direction * distance;
    const int x0 = std::min(Round(a.x), Round(b.x)), x1 = std::max(Round(a.x), Round(b.x));
    const int y0 = std::min(Round(a.y), Round(b.y)), y1 = std::max(Round(a.y), Round(b.y));
    const int z0 = std::min(Round(a.z), Round(b.z)), z1 = std::max(Round(a.z), Round(b.z));
    float best = distance;
    for (int z = z0; z <= z1; ++z) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const BlockData cell = map.GetBlock(x, y, z);
                if (cell.IsEmpty() || cell.IsFluid()) continue;
                best = std::min(best,
                                BlockRayIntersection(glm::vec3(float(x), float(y), float(z)), ray));
            }
        }
    }
    if (best == distance) return std::nullopt;
    return ray.origin + ray.direction * best;
}
