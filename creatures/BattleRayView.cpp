#include "creatures/BattleRayView.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {
// Where the beam leaves the screen: low and right of centre, as from a hand.
constexpr glm::vec2 HAND{0.62f, 0.96f};
// A creature's marker spans its body: from its feet this far up, in blocks.
constexpr float BODY_HEIGHT = 1.2f;
constexpr float MARKER_ASPECT = 0.8f;  // width over height
constexpr float MIN_MARKER = 28.0f;    // layout units, so far creatures stay marked
constexpr float BRACKET = 0.3f;        // of the marker's side
constexpr float BEAM_WIDTH = 3.0f, MARKER_WIDTH = 2.5f;
constexpr glm::vec4 BEAM_COLOR{0.55f, 0.95f, 1.0f, 1.0f};
constexpr glm::vec4 MISS_COLOR{0.85f, 0.85f, 0.85f, 1.0f};
constexpr glm::vec4 MARKER_COLOR{1.0f, 0.85f, 0.2f, 0.95f};
}  // namespace

BattleRayView::Picture BattleRayView::Compose(const BattleRay::RayShot& shot, double now,
                                              const CameraView& view, float scale) {
    Picture p;
    if (shot.count == 0) return p;
    const double age = now - shot.time;
    // A press that cast no ray (in melee, no energy) records a beam of no length.
    if (age >= 0 && age < BEAM_SECONDS && shot.to != shot.from) {
        if (auto end = WorldToScreen(view, shot.to)) {
            p.beam = {{view.screen * HAND, *end}};
            p.beamAlpha = float(1.0 - age / BEAM_SECONDS);
        }
    }
    const GameObject* target = shot.target.get();
    if (shot.outcome == BattleRay::RayOutcome::Targeted && target && age < MARK_SECONDS) {
        const glm::vec3 feet = target->transform().position();
        auto low = WorldToScreen(view, feet);
        auto high = WorldToScreen(view, feet + glm::vec3(0, BODY_HEIGHT, 0));
        if (low && high) {
            const float h = std::max(std::abs(low->y - high->y), MIN_MARKER * scale);
            const float w = std::max(h * MARKER_ASPECT, MIN_MARKER * scale);
            const glm::vec2 c = (*low + *high) / 2.0f;
            p.marker = GuiRect{c.x - w / 2, c.y - h / 2, w, h};
        }
    }
    return p;
}

void BattleRayView::OnGUI() {
    const BattleRay* ai = gameObject().GetComponent<BattleRay>();
    const Camera* camera = FindMainCamera(scene());
    if (!ai || !camera) return;
    const glm::vec2 screen = Gui::ScreenSize();
    const float s = Gui::Scale();
    const Picture p =
        Compose(ai->lastShot, engine().time.time, ComputeCameraView(*camera, screen), s);
    if (p.beam) {
        glm::vec4 color =
            ai->lastShot.outcome == BattleRay::RayOutcome::Targeted ? BEAM_COLOR : MISS_COLOR;
        color.w *= p.beamAlpha;
        Gui::Line(p.beam->first, p.beam->second, color, BEAM_WIDTH * s);
    }
    if (p.marker) {
        // Four corner brackets: the creature stays visible inside them.
        const GuiRect& r = *p.marker;
        const float arm = std::min(r.width, r.height) * BRACKET;
        const glm::vec2 corners[4] = {
            r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 c = corners[i];
            const glm::vec2 inward = r.center() - c;
            const glm::vec2 dx{inward.x > 0 ? arm : -arm, 0}, dy{0, inward.y > 0 ? arm : -arm};
            Gui::Line(c, c + dx, MARKER_COLOR, MARKER_WIDTH * s);
            Gui::Line(c, c + dy, MARKER_COLOR, MARKER_WIDTH * s);
        }
    }
}
