#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "character/CharacterCollider.h"
#include "character/Contact.h"

// One block (the unit cube centred on its position) against a character's capsule.
class BlockCharacterCollision {
public:
    // The block's closest point to `point` as `a`, `point` as `b`.
    static Contact GetClosestPoint(glm::vec3 blockPos, glm::vec3 point) {
        const glm::vec3 min = blockPos - glm::vec3(0.5f), max = blockPos + glm::vec3(0.5f);
        glm::vec3 c = point;
        for (int i = 0; i < 3; ++i) {
            if (c[i] > max[i]) c[i] = max[i];
            if (c[i] < min[i]) c[i] = min[i];
        }
        return Contact(c, point);
    }

    // The push-out between the block and the capsule of `collider` with its
    // feet at `pos`: `a` the block's point inside the nearer sphere, `b` that
    // sphere's surface point towards it. None when they do not touch.
    static std::optional<Contact> GetContactBlockCharacter(glm::vec3 blockPos, glm::vec3 pos,
                                                           const CharacterCollider& collider) {
        const Contact c1 = GetClosestPoint(blockPos, pos + collider.bottom());
        const Contact c2 = GetClosestPoint(blockPos, pos + collider.top());
        const Contact best = c2.sqrDistance() < c1.sqrDistance() ? c2 : c1;  // tie: lower sphere
        const float r = collider.radius;
        if (best.sqrDistance() > r * r) return std::nullopt;
        const glm::vec3 d = best.a - best.b;
        const float len = glm::length(d);
        const glm::vec3 n = len > 0.00001f ? d / len : glm::vec3(0.0f);
        return Contact(best.a, best.b + n * r);
    }
};
