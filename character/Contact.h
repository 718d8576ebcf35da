#pragma once
#include <glm/glm.hpp>

// A pair of points: `a` on or in a block, `b` the point of the character it is
// measured against. a - b is the push that separates them.
struct Contact {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};

    constexpr Contact() = default;
    constexpr Contact(glm::vec3 a, glm::vec3 b) : a(a), b(b) {}

    glm::vec3 delta() const { return a - b; }
    float sqrDistance() const {
        const glm::vec3 d = a - b;
        return glm::dot(d, d);
    }
};
