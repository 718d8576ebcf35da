#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"

// A text of the retained UI, drawn in its object's UiRect while the object is active.
class UiText : public Component {
public:
    enum class Align { Left, Center, Right };
    std::string text;
    glm::vec4 color{1.0f};
    float scale = 1.0f;  // of the GUI font
    Align align = Align::Center;
    // Drawn behind the text's own extent (a little wider) when not clear, so
    // HUD text reads over any ground.
    glm::vec4 backing{0.0f};

    void OnGUI() override;
};
