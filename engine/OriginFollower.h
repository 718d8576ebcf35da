#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"

// Keeps the scene's origin (Scene::origin) near its object, the player: once
// the object is more than `reach` from the origin along x or z, the origin
// moves to the corner of the object's grid square. Within `reach` a float
// step stays under 1/16000 block; moves are rare, as each walks the scene.
class OriginFollower : public Component {
public:
    static constexpr int CELL = 16;         // the origin stays on this grid (a chunk)
    static constexpr float REACH = 512.0f;  // 32 chunks
    float reach = REACH;

    // The grid corner under a world position, at height 0: vertical places
    // stay small anyway.
    static glm::ivec3 OriginNear(const glm::dvec3& world);

    void Update() override;
};
