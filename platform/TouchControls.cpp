/*
 * Turns touches into the named axes, buttons, keys and mouse buttons of Input, and draws the
 * on-screen controls. ApplyTouches gives each finger a role when it lands, keeps it in fingers_
 * until the finger lifts, and compares the pads and stick with held_ and stickActive_ from the
 * last call. OnGUI draws from that state. Both take their geometry from LayoutFor, so drawing and
 * hit areas agree when both get the same screen size.
 */
#include "platform/TouchControls.h"

#include <algorithm>

#include <imgui.h>

#include "platform/Engine.h"

// With a short side of 720 the unit is 86.4 px; 400 would give 48 and is raised to 56, 1600 would
// give 192 and is cut to 180. Positions are offsets from the screen's edges in this unit, with y
// growing downward.
TouchControls::Layout TouchControls::LayoutFor(glm::vec2 screen) {
    // One thumb unit: about 12% of the short side, never below 56 px.
    float u = std::clamp(std::min(screen.x, screen.y) * 0.12f, 56.0f, 180.0f);
    Layout l;
    l.stick = {{u * 1.9f, screen.y - u * 1.9f}, u * 1.25f};
    glm::vec2 br(screen.x - u * 1.3f, screen.y - u * 1.3f);
    auto pad = [&](Pad p) -> Circle& { return l.pads[size_t(p)]; };
    pad(Pad::Jump) = {br, u * 0.75f};
    pad(Pad::AttackRay) = {br + glm::vec2(-u * 1.9f, -u * 0.2f), u * 0.55f};
    pad(Pad::Ball) = {br + glm::vec2(-u * 0.3f, -u * 1.8f), u * 0.55f};
    pad(Pad::Remove) = {br + glm::vec2(-u * 1.9f, -u * 1.6f), u * 0.5f};
    pad(Pad::Place) = {br + glm::vec2(-u * 3.3f, -u * 0.8f), u * 0.5f};
    pad(Pad::Inventory) = {{screen.x - u * 1.9f, u * 0.7f}, u * 0.42f};
    pad(Pad::Pause) = {{screen.x - u * 0.7f, u * 0.7f}, u * 0.42f};
    return l;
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

void TouchControls::OnEnable() { engine().input.touchLayer = this; }

void TouchControls::OnDisable() {
    Input& input = engine().input;
    // Input keeps held flags between frames, so a pad down at this moment would stay down with no
    // finger left to lift it.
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
    // The axes are zeroed only if the stick was driving them, so a value set from elsewhere is
    // kept.
    if (stickActive_) {
        input.SetAxis("Horizontal", 0);
        input.SetAxis("Vertical", 0);
    }
    stickActive_ = false;
    stick_ = glm::vec2(0.0f);
    fingers_.clear();
}

void TouchControls::ApplyTouches(Input& input, glm::vec2 screen) {
    if (!input.touches.empty()) input.touchControlsShown = true;
    if (!input.touchControlsShown) return;
    Layout layout = LayoutFor(screen);
    // A drag over the same share of the screen height adds the same amount: at height 1440 each
    // pixel counts half as much as at 720.
    float lookScale = lookSpeed * 720.0f / std::max(screen.y, 1.0f);
    std::array<bool, size_t(Pad::Count)> held{};
    bool stickNow = false;
    std::array<bool, size_t(Pad::Count)> tapped{};
    for (const Touch& t : input.touches) {
        auto [at, isNew] = fingers_.try_emplace(t.id);
        Finger& f = at->second;
        // A finger first seen already ended was a tap inside one frame.
        if (isNew || t.phase == Touch::Phase::Began) {
            // Clears any role left under a reused id, then tries pads, retained UI and stick in
            // that order; the first pad hit wins. The stick also catches fingers up to 1.6 radii
            // from its centre, 172.8 px for a radius of 108, and whatever remains becomes a look
            // finger.
            f = {};
            for (size_t i = 0; i < layout.pads.size() && f.role == Role::None; ++i)
                if (layout.pads[i].Contains(t.position)) f = {Role::Pad, Pad(i)};
            // Fingers that land on retained-UI buttons belong to the buttons.
            if (f.role == Role::None && !input.OverUi(t.position))
                f.role =
                    glm::distance(t.position, layout.stick.center) <= layout.stick.radius * 1.6f
                        ? Role::Stick
                        : Role::Look;
        }
        bool down = t.phase != Touch::Phase::Ended;
        switch (f.role) {
            // Role and pad stay fixed until the finger lifts: sliding off releases the pad,
            // sliding back presses it again, and sliding onto another pad does nothing.
            case Role::Pad:
                // A pad stays held while its finger stays on it.
                if (down && layout.pads[size_t(f.pad)].Contains(t.position))
                    held[size_t(f.pad)] = true;
                break;
            case Role::Stick:
                if (down) {
                    stickNow = true;
                    stickTouch_ = t.position;
                }
                break;
            case Role::Look:
                input.AddAxis("Mouse X", t.delta.x * lookScale);
                // Screen y grows downward, so the sign is turned to make an upward drag positive.
                input.AddAxis("Mouse Y", -t.delta.y * lookScale);
                break;
            case Role::None:
                break;
        }
        // f refers into the map and must not be used after this erase.
        if (!down) fingers_.erase(t.id);
    }
    for (size_t i = 0; i < held.size(); ++i) {
        // Only changes are sent, so an idle pad does not release a button held by another source
        // on each call.
        if (held[i] != held_[i]) SetPad(input, Pad(i), held[i]);
        if (tapped[i] && !held[i] && !held_[i]) {
            SetPad(input, Pad(i), true);  // down this frame, up again at once
            SetPad(input, Pad(i), false);
        }
    }
    held_ = held;
    if (stickNow) {
        glm::vec2 d = (stickTouch_ - layout.stick.center) / layout.stick.radius;
        // Outside the ring only the direction counts: 162 px right of the centre with radius 108
        // gives 1.5, cut to 1. Inside it the tilt stays proportional.
        if (glm::length(d) > 1) d = glm::normalize(d);
        stick_ = d;
        input.SetAxis("Horizontal", d.x);
        input.SetAxis("Vertical", -d.y);
    } else if (stickActive_) {
        // Runs once, on the first call without a stick finger; later calls leave the axes alone.
        stick_ = glm::vec2(0.0f);
        input.SetAxis("Horizontal", 0);
        input.SetAxis("Vertical", 0);
    }
    stickActive_ = stickNow;
}

void TouchControls::OnGUI() {
    if (!engine().input.touchControlsShown) return;
    Layout layout =
        LayoutFor(glm::vec2(ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y));
    ImDrawList* list = ImGui::GetForegroundDrawList();
    auto at = [](glm::vec2 p) { return ImVec2(p.x, p.y); };
    list->AddCircleFilled(at(layout.stick.center), layout.stick.radius, IM_COL32(255, 255, 255, 40),
                          48);
    list->AddCircle(at(layout.stick.center), layout.stick.radius, IM_COL32(255, 255, 255, 110), 48,
                    3);
    glm::vec2 knob = layout.stick.center + stick_ * layout.stick.radius;
    list->AddCircleFilled(at(knob), layout.stick.radius * 0.42f, IM_COL32(255, 255, 255, 130), 32);
    for (size_t i = 0; i < layout.pads.size(); ++i) {
        const Circle& c = layout.pads[i];
        list->AddCircleFilled(at(c.center), c.radius,
                              held_[i] ? IM_COL32(255, 255, 255, 120) : IM_COL32(255, 255, 255, 45),
                              40);
        list->AddCircle(at(c.center), c.radius, IM_COL32(255, 255, 255, 140), 40, 2.5f);
        const char* label = PadLabel(Pad(i));
        // Labels grow with pads over 40 px: a radius of 60 gives 1.5 times the font size, and
        // smaller pads keep it.
        float size = ImGui::GetFontSize() * std::max(1.0f, c.radius / 40.0f);
        ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, 1e9f, 0, label);
        list->AddText(ImGui::GetFont(), size,
                      ImVec2(c.center.x - extent.x / 2, c.center.y - extent.y / 2),
                      IM_COL32(255, 255, 255, 230), label);
    }
}
