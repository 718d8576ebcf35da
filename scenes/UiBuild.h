#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "ui/UiButton.h"
#include "ui/UiRect.h"

// Small helpers for laying out retained UI in scene data.

// Puts `o` at one anchor point of its parent's rectangle (or the screen).
UiRect& Place(GameObject& o, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);

// Makes `o` a shade over the whole screen in `color`, a modal panel: while
// it is drawn only the buttons under it answer.
void MakeModalShade(GameObject& o, glm::vec4 color);

// Makes `o` a labelled button that sends `operation` to `target`.
UiButton& MakeButton(GameObject& o, const std::string& label, const std::string& operation,
                     GameObject& target, glm::vec4 color);

// A labelled button under `parent` that sends `operation` to `target`.
struct ButtonSpec {
    const char* name;
    const char* label;
    const char* operation;
    glm::vec2 offset;
    glm::vec4 color;
};
UiButton& AddButton(GameObject& parent, const ButtonSpec& spec, glm::vec2 anchor, glm::vec2 size,
                    GameObject& target);
