#include "creatures/BattleRayView.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace {
// Where the beam leaves the screen: low and right of centre, as from a hand.
constexpr glm::vec2 kHand{0.62f, 0.96f};
// A creature's marker spans its body: from its feet this far up, in blocks.
constexpr float kBodyHeight = 1.2f;
constexpr float kMarkerAspect = 0.8f;  // width over height
constexpr float kMinMarker = 28.0f;    // layout units, so far creatures stay marked
constexpr float kBracket = 0.3f;       // of the marker's side
constexpr float kBeamWidth = 3.0f, kMarkerWidth = 2.5f;
constexpr glm::vec4 kBeamColor{0.55f, 0.95f, 1.0f, 1.0f};
constexpr glm::vec4 kMissColor{0.85f, 0.85f, 0.85f, 1.0f};
constexpr glm::vec4 kMarkerColor{1.0f, 0.85f, 0.2f, 0.95f};
}  // namespace

BattleRayView::Picture BattleRayView::Compose(const PlayerAI::RayShot& shot, double now,
                                              const CameraView& view, float scale) {
    Picture p;
    if (shot.count == 0) return p;
    const double age = now - shot.time;
    const bool cast = shot.outcome == PlayerAI::RayOutcome::Targeted ||
                      shot.outcome == PlayerAI::RayOutcome::Missed ||
                      shot.outcome == PlayerAI::RayOutcome::OwnCompanion ||
                      shot.outcome == PlayerAI::RayOutcome::NoCompanion;
    if (cast && age >= 0 && age < BEAM_SECONDS && shot.to != shot.from) {
        if (auto end = WorldToScreen(view, shot.to)) {
            p.beam = {{view.screen * kHand, *end}};
            p.beamAlpha = float(1.0 - age / BEAM_SECONDS);
        }
    }
    const GameObject* target = shot.target.get();
    if (shot.outcome == PlayerAI::RayOutcome::Targeted && target && age < MARK_SECONDS) {
        const glm::vec3 feet = target->transform().position();
        auto low = WorldToScreen(view, feet);
        auto high = WorldToScreen(view, feet + glm::vec3(0, kBodyHeight, 0));
        if (low && high) {
            const float h = std::max(std::abs(low->y - high->y), kMinMarker * scale);
            const float w = std::max(h * kMarkerAspect, kMinMarker * scale);
            const glm::vec2 c = (*low + *high) / 2.0f;
            p.marker = GuiRect{c.x - w / 2, c.y - h / 2, w, h};
        }
    }
    return p;
}

void BattleRayView::OnGUI() {
    const PlayerAI* ai = gameObject().GetComponent<PlayerAI>();
    const Camera* camera = FindMainCamera(scene());
    if (!ai || !camera) return;
    const glm::vec2 screen = Gui::ScreenSize();
    const float s = Gui::Scale();
    const Picture p =
        Compose(ai->lastShot, engine().time.time, ComputeCameraView(*camera, screen), s);
    if (p.beam) {
        glm::vec4 color =
            ai->lastShot.outcome == PlayerAI::RayOutcome::Targeted ? kBeamColor : kMissColor;
        color.w *= p.beamAlpha;
        Gui::Line(p.beam->first, p.beam->second, color, kBeamWidth * s);
    }
    if (p.marker) {
        // Four corner brackets: the creature stays visible inside them.
        const GuiRect& r = *p.marker;
        const float arm = std::min(r.width, r.height) * kBracket;
        const glm::vec2 corners[4] = {
            r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 c = corners[i];
            const glm::vec2 inward = r.center() - c;
            const glm::vec2 dx{inward.x > 0 ? arm : -arm, 0}, dy{0, inward.y > 0 ? arm : -arm};
            Gui::Line(c, c + dx, kMarkerColor, kMarkerWidth * s);
            Gui::Line(c, c + dy, kMarkerColor, kMarkerWidth * s);
        }
    }
}
