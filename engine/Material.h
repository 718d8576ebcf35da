#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Texture.h"

// How a sub-mesh is drawn: a shader by name and its main texture.
struct Material {
    enum class Blend { Opaque, AlphaTest, Transparent };

    std::string name;
    std::string shader = "Block";  // "Block": vertex colours carry light
    std::shared_ptr<Texture> mainTexture;
    glm::vec4 color{1.0f};
    Blend blend = Blend::Opaque;
};
