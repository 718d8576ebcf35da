/*
 * Finds where a ray meets the map's blocks, in two ways. Hit tests each pointable cell in the box
 * spanned by the ray's two ends as a full cube and keeps the nearest, so its cost grows with the
 * box's volume. SolidDistance walks from cell to cell along the ray and looks only at solid
 * blocks, which suits long distances. Both treat a block as a unit cube centred on whole
 * coordinates, and add the scene's origin only to look up or report a cell.
 */
#include "character/MapRayIntersection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Scene.h"
#include "world/Map.h"

namespace {
// max and min that keep the second operand on a NaN, so a zero direction
// component on a slab's face leaves the interval as it was.
float Max(float a, float b) { return a > b ? a : b; }
float Min(float a, float b) { return a < b ? a : b; }
// Cells are centred on whole numbers, so the nearest one names the cell: 2.7 lies in cell 3, which
// spans 2.5 to 3.5.
int Round(float v) { return int(std::nearbyint(v)); }

struct CubeHit {
    float t = MapRayIntersection::MISS;
    int axis = 0;  // of the face crossed at t
    bool fromInside = false;
};

// The slab test, keeping which axis' face bounds the interval at each end.
CubeHit CubeRayHit(glm::vec3 blockPos, const Ray& ray) {
    const glm::vec3 o = ray.origin, d = ray.direction;
    float tNear = -MapRayIntersection::MISS, tFar = MapRayIntersection::MISS;
    int nearAxis = 0, farAxis = 0;
    const CubeHit miss;
    for (int i = 0; i < 3; ++i) {
        const float lo = blockPos[i] - 0.5f, hi = blockPos[i] + 0.5f;
        // Parallel to this pair of faces: outside them the ray can never hit. Between them the
        // divisions below give infinities, which leave the interval alone.
        if (!(std::abs(d[i]) > std::numeric_limits<float>::denorm_min())) {
            if (o[i] < lo || o[i] > hi) return miss;
        }
        float t1 = (lo - o[i]) / d[i], t2 = (hi - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) nearAxis = i;
        if (t2 < tFar) farAxis = i;
        tNear = Max(t1, tNear);
        tFar = Min(t2, tFar);
        if (tNear > tFar) return miss;
        if (tFar < 0) return miss;
    }
    // From x = 0 towards a block at 3 the interval is 2.5 to 3.5, and the entry at 2.5 counts.
    // From x = 3 it is -0.5 to 0.5, so the exit at 0.5 is returned.
    if (tNear > 0) return {tNear, nearAxis, false};
    return {tFar, farAxis, true};
}
}  // namespace

float MapRayIntersection::BlockRayIntersection(glm::vec3 blockPos, const Ray& ray) {
    return CubeRayHit(blockPos, ray).t;
}

std::optional<MapRayHit> MapRayIntersection::Hit(const Map& map, const Ray& ray, float distance) {
    const glm::vec3 a = ray.origin, b = ray.origin + ray.direction * distance;
    // Every point between the ends rounds to a cell within this box, so no crossed cell is left
    // out.
    const int x0 = std::min(Round(a.x), Round(b.x)), x1 = std::max(Round(a.x), Round(b.x));
    const int y0 = std::min(Round(a.y), Round(b.y)), y1 = std::max(Round(a.y), Round(b.y));
    const int z0 = std::min(Round(a.z), Round(b.z)), z1 = std::max(Round(a.z), Round(b.z));
    const glm::ivec3 o = map.scene().origin();  // cells are local; the map's are the world's
    float best = distance;
    CubeHit bestHit;
    Vector3i bestBlock;
    for (int z = z0; z <= z1; ++z) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const BlockData cell = map.GetBlock(o.x + x, o.y + y, o.z + z);
                if (cell.IsEmpty() || cell.IsFluid()) continue;
                const CubeHit h = CubeRayHit(glm::vec3(float(x), float(y), float(z)), ray);
                if (h.t < best) {
                    best = h.t;
                    bestHit = h;
                    bestBlock = Vector3i(o.x + x, o.y + y, o.z + z);
                }
            }
        }
    }
    // Only a strictly nearer hit replaces `best`, so an unchanged value means none was found.
    if (best == distance) return std::nullopt;
    MapRayHit hit;
    hit.point = ray.origin + ray.direction * best;
    hit.block = bestBlock;
    hit.fromInside = bestHit.fromInside;
    // The face's normal, pointing back along the ray.
    int n[3] = {0, 0, 0};
    // The sign is the same for entering and leaving: a ray along +x gets -1 either way.
    // MapRayHit::Cell uses `fromInside` to tell the two apart.
    n[bestHit.axis] = ray.direction[bestHit.axis] < 0 ? 1 : -1;
    hit.normal = Vector3i(n[0], n[1], n[2]);
    return hit;
}

std::optional<float> MapRayIntersection::SolidDistance(const Map& map, const Ray& ray,
                                                       float distance, int* axis) {
    const glm::vec3 o = ray.origin, d = ray.direction;
    const glm::ivec3 at = map.scene().origin();  // cells are local; the map's are the world's
    auto solid = [&](const int* c) {
        return map.GetBlock(at.x + c[0], at.y + c[1], at.z + c[2]).IsSolid();
    };
    int cell[3] = {Round(o.x), Round(o.y), Round(o.z)};
    int step[3];
    float tMax[3], tDelta[3];
    for (int i = 0; i < 3; ++i) {
        if (!(std::abs(d[i]) > std::numeric_limits<float>::denorm_min())) {
            step[i] = 0;
            tMax[i] = tDelta[i] = std::numeric_limits<float>::infinity();
            continue;
        }
        step[i] = d[i] > 0 ? 1 : -1;
        // From 0.2 in cell 0 with d = 0.5 the face at 0.5 is reached at t = 0.6, and each later
        // one 2 further on.
        tMax[i] = (float(cell[i]) + 0.5f * float(step[i]) - o[i]) / d[i];  // to the cell's far face
        tDelta[i] = 1.0f / std::abs(d[i]);
    }
    // Starting inside a block leaves `axis` unwritten, as no face was crossed.
    if (solid(cell)) return 0.0f;
    for (;;) {
        // The axis whose next face is nearest; on a tie the later axis goes first, so a ray
        // through an edge visits a side cell too.
        const int a = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
        const float t = tMax[a];
        // Written so that a NaN ends the walk too, as does the infinity of a ray without direction
        // when `distance` is finite.
        if (!(t <= distance)) return std::nullopt;
        cell[a] += step[a];
        tMax[a] += tDelta[a];
        if (solid(cell)) {
            if (axis) *axis = a;
            return t;
        }
    }
}

std::optional<glm::vec3> MapRayIntersection::Intersection(const Map& map, const Ray& ray,
                                                          float distance) {
    const std::optional<MapRayHit> hit = Hit(map, ray, distance);
    if (!hit) return std::nullopt;
    return hit->point;
}
