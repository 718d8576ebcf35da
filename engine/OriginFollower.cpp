/*
 * Moves the scene's origin to a grid corner near the object once it strays too far.
 */
#include "engine/OriginFollower.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"

glm::ivec3 OriginFollower::OriginNear(const glm::dvec3& world) {
    // Floor, not truncation: -5 gives -16, where truncating would give 0.
    auto corner = [](double v) { return int(std::floor(v / CELL)) * CELL; };
    return {corner(world.x), 0, corner(world.z)};
}

void OriginFollower::Update() {
    const glm::vec3 p = transform().position();
    if (std::abs(p.x) <= reach && std::abs(p.z) <= reach) return;
    scene().MoveOrigin(OriginNear(scene().WorldPosition(p)));
}
