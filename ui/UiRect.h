#pragma once
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "ui/Gui.h"

// Where a retained-UI object sits on the screen. Anchors are fractions of
// the parent rectangle (the screen, or the nearest parent with a UiRect),
// from its top left: anchorMin = anchorMax pins a point, different values
// stretch. `offset` moves the pivot from the anchor point, `size` is added
// to the stretched size, both in layout units (Gui::Scale() pixels each).
// Top-level rectangles anchor to the screen's safe area. With `followWorld` the anchor point is the
// object's world position seen by the main camera (labels over creatures).
class UiRect : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 offset{0.0f};
    glm::vec2 size{100.0f, 30.0f};
    bool followWorld = false;
    // A non-zero integer animation parameter of this name on the object's
    // Animator makes the rectangle pulse.
    std::string pulseParameter;

    // The rectangle for this frame; none when following a point behind the camera.
    std::optional<GuiRect> ScreenRect() const;
    // Pure layout, for a given parent rectangle and UI scale.
    GuiRect Place(const GuiRect& parent, float scale = 1.0f) const;
};

// The on-screen rectangle of a UI component's object: its UiRect, or the
// whole screen when it has none.
std::optional<GuiRect> UiScreenRect(const Component& c);
