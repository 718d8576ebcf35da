#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class Map;

// An upright capsule of two equal spheres that walks through the blocks of
// the map. The object's position is the bottom of the capsule (the feet).
// Motors call Move once per physics step; it pushes the capsule out of the
// solid blocks and keeps the most upward-facing contact as the ground.
class CharacterCollider : public Component {
public:
    float height = 0;  // whole capsule, set per character
    float radius = 0;  // both spheres
    Ref<Map> map;
    glm::vec3 groundPoint{0.0f};   // (0, 0, 0) without ground
    glm::vec3 groundNormal{0.0f};  // (0, 0, 0) without ground, else y > 0.001
    // The displacement asked for while moving; the one that happened after.
    glm::vec3 deltaPosition{0.0f};

    // Sphere centres as offsets from the feet.
    glm::vec3 bottom() const { return {0.0f, radius, 0.0f}; }
    glm::vec3 top() const { return {0.0f, height - radius, 0.0f}; }

    void Awake() override;

    void Move(glm::vec3 delta);
    // One push-out: the sphere point before the push and the push's direction.
    void OnCollision(glm::vec3 point, glm::vec3 normal);
    bool IsGrounded() const { return groundNormal.y > 0; }
    glm::vec3 GetDeltaPosition() const { return deltaPosition; }
};
