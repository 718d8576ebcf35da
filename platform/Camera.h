/*
 * View settings carried by a scene object; plain data with no behaviour of its own.
 */
#pragma once
#include <glm/glm.hpp>

#include "platform/Component.h"

class Camera : public Component {
public:
    float fieldOfView = 70.0f;  // vertical, degrees
    float nearClip = 0.05f;
    float farClip = 300.0f;
    glm::vec4 backgroundColor{0.53f, 0.74f, 0.93f, 1.0f};
};
