/*
 * Turns fingers into the button, key, mouse and axis state of Input, and draws the circles they
 * aim at. OnGUI stores the layout and scale it drew with, and ApplyTouches tests fingers against
 * those, so a touch meets the circles last seen. A finger gets a role at its first contact and
 * keeps it until it ends. What was last sent to Input is remembered in held_ and stickActive_, so
 * that changes can be told apart and Release can undo them.
 */
#include "ui/TouchControls.h"

#include <algorithm>

#include <imgui.h>

#include "engine/Engine.h"
#include "ui/UiScale.h"

namespace {
// Layout units, from the corner each group sits in.
constexpr float STICK_RADIUS = 56.0f;
// Screen y grows downwards, so a negative y leads up from a bottom corner. The circle spans 76 -
// 56 = 20 to 76 + 56 = 132 units from both edges.
constexpr glm::vec2 STICK_CENTER{76.0f, -76.0f};  // from the bottom left
struct PadPlace {
    glm::vec2 center;  // from the corner
    float radius;
};
// Bottom right: the jump pad under the right thumb, the others round it.
constexpr PadPlace JUMP{{-52, -52}, 40};
constexpr PadPlace RAY{{-132, -40}, 28};
constexpr PadPlace DIG{{-120, -112}, 28};
constexpr PadPlace BALL{{-44, -136}, 28};
constexpr PadPlace PUT{{-188, -96}, 28};
// Top left.
constexpr PadPlace PAUSE{{34, 34}, 26};
constexpr PadPlace INVENTORY{{96, 34}, 26};
// How far the bottom groups reach at size 1: up from the bottom (the ball
// pad's top) and across both groups with a gap between them.
constexpr float BOTTOM_GROUPS_HEIGHT = 164.0f;
// The stick reaches 132 units in and the PUT pad 188 + 28 = 216, together 348, which leaves a gap
// of 12. Moving a pad outwards means updating this and the height above.
constexpr float BOTTOM_GROUPS_WIDTH = 360.0f;
constexpr float BOTTOM_GROUPS_SHARE = 0.5f;  // of the area's height
}  // namespace

float TouchControls::LookPerPixel(float scale) {
    return LOOK_DEGREES_PER_UNIT / (Input::LOOK_DEGREES_PER_UNIT * std::max(scale, 0.01f));
}

TouchControls::Layout TouchControls::LayoutFor(const GuiRect& area, float s, const Style& style) {
    Layout l;
    const glm::vec2 units = glm::vec2(area.width, area.height) / std::max(s, 0.01f);
    // The largest factor at which the bottom groups keep to their share of the height and don't
    // meet across the width. An area of 800 by 400 units gives min(200 / 164, 800 / 360) = 1.22,
    // so a chosen size of 1.5 is cut to 1.22.
    const float fits = std::min(BOTTOM_GROUPS_SHARE * units.y / BOTTOM_GROUPS_HEIGHT,
                                units.x / BOTTOM_GROUPS_WIDTH);
    // On a small area `fits` drops below 1, but the pads keep their base size: thumbs need it more
    // than the height share does.
    const float grow = std::max(1.0f, std::min(style.size, fits));
    const glm::vec2 bottomLeft(area.x, area.max().y);
    const glm::vec2 bottomRight = area.max();
    const glm::vec2 topLeft = area.min();
    // Left-handed: each bottom group takes the other corner, mirrored.
    const glm::vec2 flip(style.leftHanded ? -1.0f : 1.0f, 1.0f);
    const glm::vec2 stickCorner = style.leftHanded ? bottomRight : bottomLeft;
    const glm::vec2 padCorner = style.leftHanded ? bottomLeft : bottomRight;
    l.stick = {stickCorner + STICK_CENTER * flip * s * grow, STICK_RADIUS * s * grow};
    auto at = [&](glm::vec2 corner, PadPlace p) {
        // The exact comparison works because both bottom corners carry area.max().y unchanged. The
        // top pads neither grow nor change sides.
        const bool bottom = corner.y == area.max().y;
        const float g = bottom ? grow : 1.0f;
        return Circle{corner + p.center * (bottom ? flip : glm::vec2(1.0f)) * s * g,
                      p.radius * s * g};
    };
    auto pad = [&](Pad p) -> Circle& { return l.pads[size_t(p)]; };
    pad(Pad::Jump) = at(padCorner, JUMP);
    pad(Pad::AttackRay) = at(padCorner, RAY);
    pad(Pad::Remove) = at(padCorner, DIG);
    pad(Pad::Ball) = at(padCorner, BALL);
    pad(Pad::Place) = at(padCorner, PUT);
    pad(Pad::Pause) = at(topLeft, PAUSE);
    pad(Pad::Inventory) = at(topLeft, INVENTORY);
    return l;
}

TouchControls::Layout TouchControls::LayoutFor(glm::vec2 screen) {
    return LayoutFor(GuiRect{0, 0, screen.x, screen.y}, UiScale::For(screen, 1.0f));
}

TouchControls::Layout TouchControls::CurrentLayout(glm::vec2 screen) const {
    // Until a first drawing the whole screen stands in for the safe area.
    return drawn_ ? *drawn_
                  : LayoutFor(GuiRect{0, 0, screen.x, screen.y}, UiScale::For(screen, 1.0f), style);
}

const char* TouchControls::PadLabel(Pad pad) {
    switch (pad) {
        case Pad::Jump:
            return "Jump";
        case Pad::AttackRay:
            return "Ray";
        case Pad::Ball:
            return "Ball";
        case Pad::Remove:
            return "Dig";
        case Pad::Place:
            return "Put";
        case Pad::Inventory:
            return "Inv";
        case Pad::Pause:
            return "II";
        case Pad::Count:
            break;
    }
    return "";
}

bool TouchControls::PadShown(const Input& input, Pad pad) {
    return !input.panelShown() || pad == Pad::Pause || pad == Pad::Inventory;
}

void TouchControls::SetPad(Input& input, Pad pad, bool held) {
    switch (pad) {
        case Pad::Jump:
            input.SetButton("Jump", held);
            break;
        case Pad::AttackRay:
            input.SetButton("AttackRay", held);
            break;
        case Pad::Ball:
            input.SetButton("Kaptoball", held);
            break;
        case Pad::Remove:
            input.SetMouseButton(0, held);
            break;
        case Pad::Place:
            input.SetMouseButton(1, held);
            break;
        case Pad::Inventory:
            input.SetKey(Key::E, held);
            break;
        case Pad::Pause:
            input.SetKey(Key::Escape, held);
            break;
        case Pad::Count:
            break;
    }
}

// Takes the place of whichever layer was registered, which is why the methods below compare with
// `this` before clearing the pointer.
void TouchControls::OnEnable() { engine().input.touchLayer = this; }

void TouchControls::OnDisable() {
    Input& input = engine().input;
    // Lets go of pads and stick first, or their state in Input would stay pressed with nothing
    // here to lift it.
    Release(input);
    if (input.touchLayer == this) input.touchLayer = nullptr;
}

void TouchControls::OnDestroy() {
    if (engine().input.touchLayer == this) engine().input.touchLayer = nullptr;
}

void TouchControls::Release(Input& input) {
    for (size_t i = 0; i < held_.size(); ++i)
        if (held_[i]) SetPad(input, Pad(i), false);
    held_.fill(false);
    // The axes are zeroed just when the stick was driving them, so values set by other input are
    // left alone.
    if (stickActive_) {
        input.SetAxis("Horizontal", 0);
        input.SetAxis("Vertical", 0);
    }
    stickActive_ = false;
    stick_ = glm::vec2(0.0f);
    // A finger still down counts as new at the next ApplyTouches and is given a fresh role.
    fingers_.clear();
}

void TouchControls::ApplyTouches(Input& input, glm::vec2 screen) {
    if (!input.touches.empty()) input.touchControlsShown = true;
    if (!input.touchControlsShown) return;
    Layout layout = CurrentLayout(screen);
    const float lookScale =
        LookPerPixel(drawnScale_ > 0 ? drawnScale_ : UiScale::For(screen, 1.0f));
    // Rebuilt from nothing on each call: a pad is held if at least one finger is on it now, so of
    // two fingers on a pad either may lift without releasing it.
    std::array<bool, size_t(Pad::Count)> held{};
    bool stickNow = false;
    std::array<bool, size_t(Pad::Count)> tapped{};
    for (const Touch& t : input.touches) {
        auto [at, isNew] = fingers_.try_emplace(t.id);
        Finger& f = at->second;
        // A finger first seen already ended was a tap inside one frame.
        if (isNew || t.phase == Touch::Phase::Began) {
            f = {};
            // Pads come before UI and stick, and the first match in enum order wins.
            for (size_t i = 0; i < layout.pads.size() && f.role == Role::None; ++i)
                if (PadShown(input, Pad(i)) && layout.pads[i].Contains(t.position))
                    f = {Role::Pad, Pad(i)};
            // Fingers that land on retained-UI buttons belong to the buttons;
            // over a panel the game neither moves nor looks.
            if (f.role == Role::None && !input.OverUi(t.position) && !input.panelShown())
                f.role =
                    glm::distance(t.position, layout.stick.center) <= layout.stick.radius * 1.6f
                        ? Role::Stick
                        : Role::Look;
        }
        bool down = t.phase != Touch::Phase::Ended;
        // A finger that slides off its pad releases it but keeps the role: sliding back presses
        // again, and it doesn't start to turn the view.
        switch (f.role) {
            case Role::Pad:
                // A pad stays held while its finger stays on it.
                if (down && layout.pads[size_t(f.pad)].Contains(t.position))
                    held[size_t(f.pad)] = true;
                else if (!down && isNew)
                    tapped[size_t(f.pad)] = true;  // down and up within this one frame
                break;
            case Role::Stick:
                if (down) {
                    stickNow = true;
                    stickTouch_ = t.position;
                }
                break;
            case Role::Look:
                // The y sign is flipped so that an upward drag, negative in screen pixels, gives a
                // positive look value.
                input.AddLook(Input::LookSource::Touch,
                              glm::vec2(t.delta.x, -t.delta.y) * lookScale);
                break;
            case Role::None:
                break;
        }
        // Comes last because `f` refers into the map; an id used again later then starts without a
        // role.
        if (!down) fingers_.erase(t.id);
    }
    for (size_t i = 0; i < held.size(); ++i) {
        // Sends changes alone, so an idle pad doesn't overwrite the same button held by other
        // means.
        if (held[i] != held_[i]) SetPad(input, Pad(i), held[i]);
        // If the pad was held before, the line above has already sent its release, so no extra
        // press is made.
        if (tapped[i] && !held[i] && !held_[i]) {
            SetPad(input, Pad(i), true);  // down this frame, up again at once
            SetPad(input, Pad(i), false);
        }
    }
    held_ = held;
    if (stickNow) {
        // In radii from the centre, so a small push gives a partial value. An offset of (0.9, 1.2)
        // has length 1.5 and is cut to (0.6, 0.8), sent as Vertical -0.8.
        glm::vec2 d = (stickTouch_ - layout.stick.center) / layout.stick.radius;
        if (glm::length(d) > 1) d = glm::normalize(d);
        stick_ = d;
        input.SetAxis("Horizontal", d.x);
        input.SetAxis("Vertical", -d.y);
    } else if (stickActive_) {
        // Zeroes are sent once, on the frame the stick is let go; afterwards the axes are left to
        // others.
        stick_ = glm::vec2(0.0f);
        input.SetAxis("Horizontal", 0);
        input.SetAxis("Vertical", 0);
    }
    stickActive_ = stickNow;
}

void TouchControls::OnGUI() {
    if (!engine().input.touchControlsShown) return;
    const float scale = Gui::Scale();
    // Kept for ApplyTouches, which has no safe area of its own to work from.
    drawn_ = LayoutFor(Gui::SafeArea(), scale, style);
    drawnScale_ = scale;
    const Layout& layout = *drawn_;
    ImDrawList* list = ImGui::GetForegroundDrawList();
    auto at = [](glm::vec2 p) { return ImVec2(p.x, p.y); };
    const Input& input = engine().input;
    const float opacity = std::clamp(style.opacity, 0.0f, 1.0f);
    auto color = [opacity](int r, int g, int b, int a) {
        return IM_COL32(r, g, b, int(float(a) * opacity + 0.5f));
    };
    for (size_t i = 0; i < layout.pads.size(); ++i) {
        if (!PadShown(input, Pad(i))) continue;
        const Circle& c = layout.pads[i];
        list->AddCircleFilled(at(c.center), c.radius,
                              held_[i] ? color(255, 255, 255, 120) : color(40, 48, 60, 110), 40);
        list->AddCircle(at(c.center), c.radius, color(255, 255, 255, 170), 40, 2.5f * scale);
        const char* label = PadLabel(Pad(i));
        float size = ImGui::GetFontSize();
        ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, 1e9f, 0, label);
        // Labels stay readable however faint the pads are.
        list->AddText(ImGui::GetFont(), size,
                      ImVec2(c.center.x - extent.x / 2, c.center.y - extent.y / 2),
                      IM_COL32(255, 255, 255, int(235 * std::max(opacity, 0.6f))), label);
    }
    // ApplyTouches hands out no new stick role under a panel, so the stick isn't offered either.
    if (input.panelShown()) return;
    list->AddCircleFilled(at(layout.stick.center), layout.stick.radius, color(255, 255, 255, 40),
                          48);
    list->AddCircle(at(layout.stick.center), layout.stick.radius, color(255, 255, 255, 110), 48,
                    3 * scale);
    // stick_ is at most 1 long, so the knob's centre stays within the ring.
    glm::vec2 knob = layout.stick.center + stick_ * layout.stick.radius;
    list->AddCircleFilled(at(knob), layout.stick.radius * 0.42f, color(255, 255, 255, 130), 32);
}
