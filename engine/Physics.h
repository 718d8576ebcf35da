#pragma once
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class Scene;

// A box, sphere or upright capsule attached to an object. Triggers report
// contacts through the trigger callbacks; rays hit both kinds.
class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule };
    Shape shape = Shape::Box;
    glm::vec3 center{0.0f};  // local offset
    glm::vec3 size{1.0f};    // box extents
    float radius = 0.5f;     // sphere, capsule
    float height = 2.0f;     // capsule, end to end
    bool isTrigger = false;

    // World-space box around the shape (scale taken from the object).
    void WorldBounds(glm::vec3& min, glm::vec3& max) const;
};

// A body moved by the physics step: velocity, gravity and impulses.
class Rigidbody : public Component {
public:
    glm::vec3 velocity{0.0f};
    float mass = 1.0f;
    bool useGravity = false;
    bool isKinematic = false;  // kinematic bodies are moved by code only
    void AddImpulse(const glm::vec3& impulse) { velocity += impulse / mass; }
};

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;
};

class Physics {
public:
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    // Nearest collider of an active object along the ray, within maxDistance.
    std::optional<RaycastHit> Raycast(Scene& scene, const glm::vec3& origin,
                                      const glm::vec3& direction, float maxDistance,
                                      bool hitTriggers = true) const;
    // Moves bodies by one step, then sends trigger enter/stay/exit.
    void Step(Scene& scene, double dt);
    void Clear() { contacts_.clear(); }

private:
    struct Contact {
        Ref<Collider> a, b;
    };
    std::map<std::pair<const Collider*, const Collider*>, Contact> contacts_;
    // Scratch of one step, kept for its capacity.
    std::vector<Collider*> stepColliders_;
    std::vector<glm::vec3> stepMins_, stepMaxs_;
};
