#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "ui/Gui.h"

struct Texture;

// A picture (or, without a texture, a filled rectangle) tinted by `color`,
// drawn in its object's UiRect while the object is active. A panel is an
// image without a texture.
class UiImage : public Component {
public:
    std::shared_ptr<Texture> texture;
    GuiTexCoords coords;
    glm::vec4 color{1.0f};
    // A panel over the game: while it shows, the touch pads step aside.
    bool panel = false;
    // Covers and blocks every other UI button while it shows (the pause panel).
    bool modal = false;

    void OnGUI() override;
};
