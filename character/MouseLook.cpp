#include "character/MouseLook.h"

#include <algorithm>

#include "character/EulerAngles.h"
#include "engine/Engine.h"

namespace {
constexpr float FOLLOW_RATE = 25.0f;  // fraction of the gap closed per second of frame time
// Nearer than this (quaternion distance, about radians) the rotation is
// taken as there: slerp of a rotation with itself moves its last bits, and
// a still view would swing between two rotations, flickering texel edges.
constexpr float SETTLED = 1e-5f;
}  // namespace

void MouseLook::Start() {
    const glm::vec3 e = EulerAnglesDegrees(transform().rotation());
    // Read in 0..360, a slight upward tilt would be 350 and clamp to looking
    // straight down; the pitch is taken as a signed angle instead.
    angles = glm::vec2(e.x > 180.0f ? e.x - 360.0f : e.x, e.y);
}

void MouseLook::Update() {
    const Input& input = engine().input;
    // Look belongs to the running game: while paused, or while the pointer is
    // free for a panel, no look input (mouse, stick or drag) builds up.
    const bool looking = !engine().time.IsPaused() && input.cursorLocked;
    const glm::vec2 d =
        looking ? glm::vec2(-input.GetAxis("Mouse Y"), input.GetAxis("Mouse X")) : glm::vec2(0.0f);
    angles += d * sensitivity;
    angles.x = std::clamp(angles.x, minimumY, maximumY);
    Transform& t = transform();
    // The frozen angle follows the object, so it keeps whatever it has.
    if (axis == Axis::Y) angles.x = EulerAnglesDegrees(t.localRotation).x;
    if (axis == Axis::X) angles.y = EulerAnglesDegrees(t.localRotation).y;
    const glm::quat target = EulerDegrees(angles.x, angles.y, 0.0f);
    const float f = std::min(1.0f, FOLLOW_RATE * float(engine().time.deltaTime));
    const glm::quat now = t.localRotation;
    const float gap = std::min(glm::length(now - target), glm::length(now + target));
    t.localRotation = gap < SETTLED ? target : glm::slerp(now, target, f);
}
