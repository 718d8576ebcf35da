/*
 * Keeps a scroll offset up to date from the mouse and clips drawing to the views that hold a
 * component. Offsets are kept in layout units and rectangles in screen pixels, so the GUI scale
 * converts between them. Drawing code reaches the clip through ScopedUiClip, which asks UiClipRect
 * to walk up the parents.
 */
#include "ui/UiScrollView.h"

#include <algorithm>

#include <imgui.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "ui/UiRect.h"

namespace {
constexpr float WHEEL_STEP = 40.0f;     // layout units per wheel notch
constexpr float BAR_WIDTH = 4.0f;       // layout units
constexpr float DRAG_THRESHOLD = 6.0f;  // layout units before a press becomes a drag
}  // namespace

GuiRect Intersect(const GuiRect& a, const GuiRect& b) {
    glm::vec2 lo = glm::max(a.min(), b.min());
    // Raising hi to at least lo gives rectangles that do not meet a zero size instead of a
    // negative one.
    glm::vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

GuiRect UiScrollView::ContentRect(const GuiRect& view, float scale) const {
    float height = std::max(contentHeight * scale, view.height);
    return {view.x, view.y - scroll * scale, view.width, height};
}

float UiScrollView::MaxScroll(float viewHeight) const {
    return std::max(0.0f, contentHeight - viewHeight);
}

void UiScrollView::ScrollBy(float units, float viewHeight) {
    scroll = std::clamp(scroll + units, 0.0f, MaxScroll(viewHeight));
}

void UiScrollView::OnGUI() {
    auto view = UiScreenRect(*this);
    if (!view) return;
    const float s = Gui::Scale();
    const float viewUnits = view->height / s;
    // The content or the window may have shrunk since the offset was set, so it is bounded again
    // before use.
    scroll = std::clamp(scroll, 0.0f, MaxScroll(viewUnits));
    const ImGuiIO& io = ImGui::GetIO();
    const glm::vec2 mouse(io.MousePos.x, io.MousePos.y);
    const bool inside = view->Contains(mouse);
    if (inside && io.MouseWheel != 0) ScrollBy(-io.MouseWheel * WHEEL_STEP, viewUnits);
    // Only the press decides whether a drag belongs to this view, so it goes on when the pointer
    // leaves the rectangle.
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) dragging_ = inside;
    if (!io.MouseDown[0]) dragging_ = false;
    if (dragging_ && ImGui::IsMouseDragging(ImGuiMouseButton_Left, DRAG_THRESHOLD * s))
        ScrollBy(-io.MouseDelta.y / s, viewUnits);
    if (MaxScroll(viewUnits) <= 0) return;
    // A thin bar shows where in the list the view is.
    const float total = std::max(contentHeight, viewUnits);
    const float barH = view->height * viewUnits / total;
    // The return above keeps the divisor positive. With 800 units of content in a 200-unit view
    // the bar is a quarter of the height, and scroll 300 of 600 centres it.
    const float barY = view->y + (view->height - barH) * (scroll / MaxScroll(viewUnits));
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(view->max().x - BAR_WIDTH * s, barY),
                                                  ImVec2(view->max().x, barY + barH),
                                                  IM_COL32(255, 255, 255, 90), BAR_WIDTH * s / 2);
}

std::optional<GuiRect> UiClipRect(const Component& c) {
    std::optional<GuiRect> clip;
    for (Transform* up = c.transform().parent(); up; up = up->parent()) {
        auto* view = up->gameObject().GetComponent<UiScrollView>();
        if (!view) continue;
        auto r = UiScreenRect(*view);
        // A scroll view without a screen rectangle shows nothing, so the clip is empty; nullopt
        // would mean unclipped.
        if (!r) return GuiRect{};
        clip = clip ? Intersect(*clip, *r) : *r;
    }
    return clip;
}

ScopedUiClip::ScopedUiClip(const Component& c, const GuiRect& rect) : visible_(rect) {
    auto clip = UiClipRect(c);
    if (!clip) return;
    visible_ = Intersect(rect, *clip);
    hidden_ = visible_.width <= 0 || visible_.height <= 0;
    if (hidden_) return;
    ImGui::GetBackgroundDrawList()->PushClipRect(ImVec2(clip->x, clip->y),
                                                 ImVec2(clip->max().x, clip->max().y), true);
    // Remembered so that the destructor pops only what was pushed; the early returns above push
    // nothing.
    pushed_ = true;
}

ScopedUiClip::~ScopedUiClip() {
    if (pushed_) ImGui::GetBackgroundDrawList()->PopClipRect();
}
