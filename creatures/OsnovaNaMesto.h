#pragma once
#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Transform.h"

// Puts a creature's body part back where it rested when it started.
class OsnovaNaMesto : public Component {
public:
    glm::vec3 start_pos_osnovi{0.0f};
    void Start() override { start_pos_osnovi = transform().localPosition; }
    void OsnovaNA() { transform().localPosition = start_pos_osnovi; }
};
