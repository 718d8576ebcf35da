#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"

// Turns its object from the look axes: the player's body takes the yaw, the
// camera inside it the pitch, or one object takes both.
class MouseLook : public Component {
public:
    enum class Axis { X = 0, Y = 1, X_AND_Y = 2 };  // X: pitch only, Y: yaw only

    Axis axis = Axis::X_AND_Y;
    float sensitivity = 5.0f;  // degrees per unit of axis input
    float minimumY = -90.0f;   // pitch limits, degrees
    float maximumY = 90.0f;
    glm::vec2 angles{0.0f};  // wanted (pitch, yaw), degrees

    void Start() override;
    void Update() override;
};
