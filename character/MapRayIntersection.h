#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "world/Vector3i.h"

class Map;

// A ray: an origin and a unit direction.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// Where a ray met the map: the point (in the scene, as the ray), the block
// (in the world: the scene's origin plus the local cell), and the face it crossed
// there as a unit axis step pointing back along the ray.
struct MapRayHit {
    glm::vec3 point{0.0f};
    Vector3i block;
    Vector3i normal;
    bool fromInside = false;  // the ray started in the block and left it here

    // The cell behind the crossed face (`inside`) or the one in front of it.
    // Stepping across the face, not along the ray, keeps a grazing hit near a
    // face's edge in the right cell.
    Vector3i Cell(bool inside) const {
        const Vector3i behind = fromInside ? block - normal : block;
        return inside ? behind : behind + normal;
    }
};

// Where a ray first meets a pointable block of the map: any block but air
// and fluids (crossed plants count, water does not).
class MapRayIntersection {
public:
    static constexpr float MISS = 3.4028235e38f;  // the largest finite float

    // The entry point within `distance`; none for no hit or a hit at exactly `distance`.
    static std::optional<glm::vec3> Intersection(const Map& map, const Ray& ray, float distance);
    // The same hit with its block and face.
    static std::optional<MapRayHit> Hit(const Map& map, const Ray& ray, float distance);
    // How far along the ray it first enters a solid block, within `distance`
    // (0 when it starts inside one): cell by cell, so long rays stay cheap.
    // `axis`, if given, gets the axis of the face it entered through.
    static std::optional<float> SolidDistance(const Map& map, const Ray& ray, float distance,
                                              int* axis = nullptr);
    // The ray parameter where it meets the unit cube centred on `blockPos`
    // (where it leaves the cube if it starts inside), or MISS.
    static float BlockRayIntersection(glm::vec3 blockPos, const Ray& ray);
};
