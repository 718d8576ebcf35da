#pragma once
#include <optional>

#include <glm/glm.hpp>

class Map;

// A ray: an origin and a unit direction.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// Where a ray first meets a pointable block of the map: any block but air
// and fluids (crossed plants count, water does not).
class MapRayIntersection {
public:
    static constexpr float kMiss = 3.4028235e38f;  // the largest finite float

    // The entry point within `distance`; none for no hit or a hit at exactly `distance`.
    static std::optional<glm::vec3> Intersection(const Map& map, const Ray& ray, float distance);
    // The ray parameter where it meets the unit cube centred on `blockPos`
    // (where it leaves the cube if it starts inside), or kMiss.
    static float BlockRayIntersection(glm::vec3 blockPos, const Ray& ray);
};
