#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/Component.h"

class Camera : public Component {
public:
    float fieldOfView = 70.0f;  // vertical, degrees
    float nearClip = 0.05f;
    float farClip = 300.0f;
    glm::vec4 backgroundColor{0.53f, 0.74f, 0.93f, 1.0f};  // the horizon, with a sky
    // A sky: the background fades from the horizon colour up to this one,
    // with a sun; distance fog takes the sky's colour behind each point.
    std::optional<glm::vec4> skyZenith;
    glm::vec3 sunDirection{0.35f, 0.75f, 0.56f};  // towards the sun
    // The eye is in water: a blue tint and short fog.
    bool underwater = false;
    // Where the picture is drawn from, relative to the object: the water
    // keeps it off its surface, which the near plane would cut through.
    glm::vec3 drawOffset{0.0f};
};
