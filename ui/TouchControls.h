#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Input.h"
#include "ui/Gui.h"

// The player's choices for the touch pads: size (a factor, 1 or more),
// opacity (0..1) and the left-handed layout (stick and action pads change sides).
struct TouchStyle {
    float size = 1;
    float opacity = 1;
    bool leftHanded = false;
};

// The on-screen controls for touch screens: a movement stick on the left,
// a look area over the rest of the screen, and thumb-sized buttons for
// jump, attack ray, ball, remove, place, inventory and pause. Active only
// while its object is; drawn once a finger was seen (or with --touch).
class TouchControls : public Component, public TouchLayer {
public:
    enum class Pad { Jump, AttackRay, Ball, Remove, Place, Inventory, Pause, Count };
    struct Circle {
        glm::vec2 center{0.0f};
        float radius = 0;
        bool Contains(glm::vec2 p) const { return glm::distance(p, center) <= radius; }
    };
    struct Layout {
        Circle stick;
        std::array<Circle, size_t(Pad::Count)> pads;
    };

    using Style = TouchStyle;
    Style style;

    // A drag turns the view this many degrees per layout unit (about one
    // dp, so the same on every screen and in both orientations), before the
    // player's touch sensitivity.
    static constexpr float LOOK_DEGREES_PER_UNIT = 0.3f;
    // Look axis units for a drag of one pixel at `scale` pixels per unit.
    static float LookPerPixel(float scale);

    // Thumb-sized circles (at least MIN_PAD_DIAMETER layout units across) in
    // the corners of `area` that the HUD leaves free: the stick bottom left,
    // the action pads bottom right, pause and inventory top left. Larger
    // pads grow only as far as the corners keep free: the bottom groups
    // within half the area's height.
    static constexpr float MIN_PAD_DIAMETER = 48.0f;
    static Layout LayoutFor(const GuiRect& area, float scale, const Style& style = {});
    // As drawn on a screen of this size at the scale its density gives.
    static Layout LayoutFor(glm::vec2 screen);
    // The layout in use: the one last drawn, or the plain one for `screen`.
    Layout CurrentLayout(glm::vec2 screen) const;
    static const char* PadLabel(Pad pad);
    // While a panel is up only the menu pads (pause, inventory) stay.
    static bool PadShown(const Input& input, Pad pad);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnGUI() override;
    void ApplyTouches(Input& input, glm::vec2 screenSize) override;

    glm::vec2 stickValue() const { return stick_; }
    bool padHeld(Pad pad) const { return held_[size_t(pad)]; }

private:
    enum class Role { None, Stick, Look, Pad };
    struct Finger {
        Role role = Role::None;
        Pad pad = Pad::Jump;
    };
    static void SetPad(Input& input, Pad pad, bool held);
    void Release(Input& input);

    std::map<int64_t, Finger> fingers_;
    std::array<bool, size_t(Pad::Count)> held_{};
    glm::vec2 stick_{0.0f};
    glm::vec2 stickTouch_{0.0f};
    bool stickActive_ = false;
    std::optional<Layout> drawn_;
    float drawnScale_ = 0;  // pixels per unit of the last drawing; 0 before
};
