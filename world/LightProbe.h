#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"

class Map;

// Lights a model like the world around it: reads the block and sun light
// of the cell at the object's middle (`height` above its origin) and hands
// them to every mesh renderer of the object and its children, easing over
// a fraction of a second so walking past a lamp does not flicker.
class LightProbe : public Component {
public:
    float height = 0.5f;
    static constexpr float EASE_SECONDS = 0.25f;

    void Start() override;
    void Update() override;
    glm::vec2 light() const { return light_; }
    // Block and sun light of the cell at `p`, 0..1 each.
    static glm::vec2 Sample(const Map& map, glm::vec3 p);

private:
    const Map* map_ = nullptr;
    glm::vec2 light_{0.0f, 1.0f};
    bool sampled_ = false;
};
