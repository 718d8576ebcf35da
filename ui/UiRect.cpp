/*
 * Works out where a retained UI object lies this frame. ScreenRect finds the parent rectangle,
 * recursing up through parents with a UiRect, then Place does the arithmetic and a pulse may
 * resize the result. Children are placed in the finished parent, so they follow its pulse and
 * vanish with it when it has no rectangle.
 */
#include "ui/UiRect.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/CameraMatrices.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "ui/UiScrollView.h"

// With parent 800 by 600 at the origin, anchors and pivot (1, 1), offset (-10, -10), size (100,
// 30) and scale 2, the extent is 200 by 60 and the top left (580, 520).
GuiRect UiRect::Place(const GuiRect& parent, float scale) const {
    glm::vec2 lo = parent.min() + anchorMin * glm::vec2(parent.width, parent.height);
    glm::vec2 hi = parent.min() + anchorMax * glm::vec2(parent.width, parent.height);
    glm::vec2 extent = (hi - lo) + size * scale;
    glm::vec2 anchorPoint = lo + (hi - lo) * pivot;
    glm::vec2 topLeft = anchorPoint + offset * scale - extent * pivot;
    return {topLeft.x, topLeft.y, extent.x, extent.y};
}

std::optional<GuiRect> UiRect::ScreenRect() const {
    glm::vec2 screen = Gui::ScreenSize();
    GuiRect parent = Gui::SafeArea();
    if (followWorld) {
        Camera* camera = FindMainCamera(scene());
        if (!camera) return std::nullopt;
        auto p = WorldToScreen(ComputeCameraView(*camera, screen), transform().position());
        if (!p) return std::nullopt;
        // A parent without size, so the anchors make no difference.
        parent = {p->x, p->y, 0, 0};
    } else if (Transform* up = transform().parent()) {
        if (auto* rect = up->gameObject().GetComponentInParent<UiRect>()) {
            auto r = rect->ScreenRect();
            if (!r) return std::nullopt;
            parent = *r;
            if (auto* view = rect->gameObject().GetComponent<UiScrollView>())
                parent = view->ContentRect(parent, Gui::Scale());
        }
    }
    GuiRect r = Place(parent, Gui::Scale());
    if (!pulseParameter.empty()) {
        auto* animator = gameObject().GetComponent<Animator>();
        if (animator && animator->GetInteger(pulseParameter) != 0) {
            double t = engine().time.realtimeSinceStartup;
            // Swings between 0.92 and 1.08, 1.5 times a second; above 1 the amounts passed to
            // Shrunk are negative.
            float s = 1.0f + 0.08f * float(std::sin(t * 2 * 3.14159265 * 1.5));
            r = r.Shrunk(r.width * (1 - s), r.height * (1 - s));
        }
    }
    return r;
}

std::optional<GuiRect> UiScreenRect(const Component& c) {
    if (auto* rect = c.gameObject().GetComponent<UiRect>()) return rect->ScreenRect();
    glm::vec2 screen = Gui::ScreenSize();
    return GuiRect{0, 0, screen.x, screen.y};
}
