#pragma once
#include <cmath>

#include <glm/glm.hpp>

#include "creatures/Every.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

// Small steps the creature components share.
namespace creature {

// Truncation toward zero, as the stuck tests and column look-ups want it.
inline int Trunc(float v) { return int(v); }

// `from` moved straight toward `to` by at most `maxStep`.
inline glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    glm::vec3 d = to - from;
    float len = glm::length(d);
    if (len <= maxStep || len < 1e-12f) return to;
    return from + d / len * maxStep;
}

// The game seconds of this frame.
inline float FrameSeconds(const Engine& engine) { return float(engine.time.deltaTime); }

inline void Show(GameObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}
inline bool Shown(const GameObject* o) { return o && o->activeSelf(); }

// A timed HUD message: counts its time down while shown, hides it once the
// time is up.
inline void TickMessage(GameObject* message, float& timeLeft, float dt) {
    if (timeLeft >= 0 && Shown(message))
        timeLeft -= dt;
    else
        Show(message, false);
}

// Scales the local x of a bar fill, keeping y and z.
inline void SetFill(GameObject* fill, float fraction) {
    if (fill) fill->transform().localScale.x = fraction;
}

}  // namespace creature
