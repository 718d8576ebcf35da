#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Input.h"
#include "ui/Gui.h"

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

    float lookSpeed = 0.15f;  // look axis units per pixel at 720 lines

    // Thumb-sized circles (at least MIN_PAD_DIAMETER layout units across) in
    // the corners of `area` that the HUD leaves free: the stick bottom left,
    // the action pads bottom right, pause and inventory top left.
    static constexpr float MIN_PAD_DIAMETER = 48.0f;
    static Layout LayoutFor(const GuiRect& area, float scale);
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
};
