#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Transform.h"

// Puts a creature's body part back where it rested when it started.
class RestPose : public Component {
public:
    glm::vec3 restPosition{0.0f};
    void Start() override { restPosition = transform().localPosition; }
    void ReturnToRest() { transform().localPosition = restPosition; }
    void OnOriginMoved(const glm::vec3& by) override {
        if (!transform().parent()) restPosition -= by;  // a root's place is the scene's
    }
};
