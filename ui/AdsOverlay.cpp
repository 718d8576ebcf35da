/*
 * Works out the ad panel's geometry, paints it and reads its pointer input. While an ad is up,
 * Ads::OnGUI claims the screen's input, covers it with an invisible window, tests the close button
 * and queues DrawHook for the end of the GUI frame. DrawHook turns the ad's timing into an
 * AdOverlayView for DrawAdOverlay, which takes its rectangles from LayoutAdOverlay and its words
 * from the small text functions. Input and painting call LayoutAdOverlay with the same safe area
 * and scale, so the clickable area matches the painted button.
 */
#include "ui/AdsOverlay.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/Engine.h"
#include "ui/Ads.h"
#include "ui/GuiContext.h"
#include "ui/UiScale.h"

namespace {
ImVec2 V(glm::vec2 v) { return {v.x, v.y}; }

// `cx` is the middle of the text but `y` is its top. The huge width limit and wrap width 0 keep it
// on one line, however long it is.
void CenteredText(ImDrawList* list, float size, float cx, float y, ImU32 color, const char* text) {
    ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, 1e9f, 0, text);
    list->AddText(ImGui::GetFont(), size, ImVec2(cx - extent.x / 2, y), color, text);
}

// Whole seconds still to go: 2.1 gives 3, and a negative time gives 0. The tiny subtraction keeps
// a rounding error such as 3.0000000001 from showing as 4.
int Ceil(double s) { return int(std::ceil(std::max(0.0, s) - 1e-9)); }

// Runs once at the end of the GUI frame it was added in, after every
// component's GUI, then removes itself.
void DrawHook(ImGuiContext* context, ImGuiContextHook* hook) {
    auto* ads = static_cast<Ads*>(hook->UserData);
    // OnGUI adds a fresh hook each frame, so one left registered would paint the panel again next
    // frame and hold its Ads pointer for longer than needed.
    ImGui::RemoveContextHook(context, hook->HookId);
    if (ads && ads->showing()) {
        AdOverlayView view;
        view.type = ads->shownType().value_or(0);
        double length = ads->ShownDuration();
        // An ad of zero length counts as complete, which also avoids dividing by zero. 2 of 5
        // seconds gives 0.4.
        view.progress = length > 0 ? float(std::min(1.0, ads->shownSeconds() / length)) : 1.0f;
        view.secondsLeft = length - ads->shownSeconds();
        view.canClose = ads->CanClose();
        view.skipIn = ads->skipAfterSeconds - ads->shownSeconds();
        ImVec2 s = ImGui::GetIO().DisplaySize;
        DrawAdOverlay(view, {s.x, s.y});
    }
}
}  // namespace

namespace {
// Layout units.
constexpr glm::vec2 CLOSE_SIZE{150, 52};
constexpr float MARGIN = 12;
constexpr float BAR_HEIGHT = 10;
}  // namespace

// On a 1000 x 600 screen that is all safe, at scale 1, the close button starts at x = 1000 - 150 -
// 12 = 838 and ends at y = 64, and the bar is 600 wide from x = 200, y = 578. The title then
// starts at max(64 + 12, 180) = 180; on a screen 200 high it would be max(76, 60) = 76, so it
// stays below the button.
AdOverlayLayout LayoutAdOverlay(glm::vec2 screen, const GuiRect& safe, float s) {
    AdOverlayLayout l;
    l.scale = s;
    l.screen = {0, 0, screen.x, screen.y};
    const float m = MARGIN * s;
    const glm::vec2 close = CLOSE_SIZE * s;
    l.closeButton = {safe.max().x - close.x - m, safe.y + m, close.x, close.y};
    l.tag = {safe.x + m, safe.y + m, 40 * s, 24 * s};
    const float barW = safe.width * 0.6f;
    l.bar = {safe.x + (safe.width - barW) / 2, safe.max().y - m - BAR_HEIGHT * s, barW,
             BAR_HEIGHT * s};
    const float font = GuiContext::TextPixels(s);  // as the text is drawn
    auto line = [&](float top, float fontScale) {
        return GuiRect{safe.x + m, top, safe.width - 2 * m, font * fontScale * 1.2f};
    };
    // The middle block sits between the close button and the footer.
    float top = std::max(l.closeButton.max().y + m, safe.y + safe.height * 0.3f);
    l.title = line(top, AD_TITLE_TEXT);
    l.kind = line(l.title.max().y + font * 0.3f, AD_KIND_TEXT);
    l.countdown = line(l.kind.max().y + font * 0.3f, 1.0f);
    // Placed upwards from the bar: the line's own height, 1.2 times its text, is subtracted so
    // that it ends one margin above the bar.
    l.footer = line(l.bar.y - m - font * AD_FOOTER_TEXT * 1.2f, AD_FOOTER_TEXT);
    return l;
}

AdOverlayLayout LayoutAdOverlay(glm::vec2 screen) {
    return LayoutAdOverlay(screen, {0, 0, screen.x, screen.y}, UiScale::For(screen, 1.0f));
}

// Only a skippable video has a label that changes with time: with 1.2 seconds to wait it reads
// "Skip in 2", then "Skip" once closing is allowed.
std::string AdCloseLabel(const AdOverlayView& view) {
    switch (view.type) {
        case AdType::SKIPPABLE_VIDEO:
            return view.canClose ? "Skip" : "Skip in " + std::to_string(Ceil(view.skipIn));
        case AdType::REWARDED_VIDEO:
            return "Close (no reward)";
        default:
            return "Close";
    }
}

// Later shapes cover earlier ones in the same draw list, so the opaque backdrop has to come first
// and each label after its box.
void DrawAdOverlay(const AdOverlayView& view, glm::vec2 screen) {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    AdOverlayLayout l = LayoutAdOverlay(screen, Gui::SafeArea(), Gui::Scale());
    list->AddRectFilledMultiColor(V(l.screen.min()), V(l.screen.max()), IM_COL32(64, 28, 92, 255),
                                  IM_COL32(30, 70, 120, 255), IM_COL32(10, 20, 40, 255),
                                  IM_COL32(24, 10, 36, 255));

    const float font = ImGui::GetFontSize();
    const float round = 4 * l.scale;
    // The small tag every ad carries.
    list->AddRectFilled(V(l.tag.min()), V(l.tag.max()), IM_COL32(240, 200, 60, 255), round);
    CenteredText(list, font, l.tag.center().x, l.tag.center().y - font / 2,
                 IM_COL32(20, 20, 20, 255), "Ad");

    CenteredText(list, font * AD_TITLE_TEXT, l.title.center().x, l.title.y,
                 IM_COL32(250, 240, 255, 255), "Advertisement");
    CenteredText(list, font * AD_KIND_TEXT, l.kind.center().x, l.kind.y,
                 IM_COL32(200, 210, 240, 255), AdKindText(view).c_str());
    CenteredText(list, font, l.countdown.center().x, l.countdown.y, IM_COL32(220, 220, 230, 255),
                 AdCountdownText(view).c_str());
    CenteredText(list, font * AD_FOOTER_TEXT, l.footer.center().x, l.footer.y,
                 IM_COL32(170, 170, 190, 200), AD_FOOTER);

    list->AddRectFilled(V(l.bar.min()), V(l.bar.max()), IM_COL32(255, 255, 255, 50), round);
    // Bottom right corner of the filled part: a 600 pixel bar at progress 0.4 is filled for 240
    // pixels.
    glm::vec2 fill = l.bar.min() + glm::vec2(l.bar.width * view.progress, l.bar.height);
    list->AddRectFilled(V(l.bar.min()), V(fill), IM_COL32(240, 200, 60, 255), round);

    ImU32 button = view.canClose ? IM_COL32(250, 250, 250, 235) : IM_COL32(120, 120, 130, 200);
    list->AddRectFilled(V(l.closeButton.min()), V(l.closeButton.max()), button, 2 * round);
    std::string label = AdCloseLabel(view);
    glm::vec2 c = l.closeButton.center();
    CenteredText(list, font, c.x, c.y - font / 2, IM_COL32(20, 20, 30, 255), label.c_str());
}

std::string AdKindText(const AdOverlayView& view) {
    return view.type == AdType::REWARDED_VIDEO    ? "Rewarded video"
           : view.type == AdType::SKIPPABLE_VIDEO ? "Video"
                                                  : "Interstitial";
}

std::string AdCountdownText(const AdOverlayView& view) {
    std::string seconds = std::to_string(Ceil(view.secondsLeft));
    return view.type == AdType::REWARDED_VIDEO ? "Reward in " + seconds + " s"
                                               : "Closes in " + seconds + " s";
}

void Ads::OnGUI() {
    if (!current_) return;
    HoldPointer();
    ImGuiIO& io = ImGui::GetIO();
    glm::vec2 screen(io.DisplaySize.x, io.DisplaySize.y);
    engine().input.AddUiHitRect({0, 0, screen.x, screen.y});  // fingers are the ad's
    engine().input.ShowPanel();
    engine().input.ShowModal(&gameObject());  // the retained UI's buttons are covered

    // An invisible window over the whole screen keeps clicks from the game
    // and from the retained UI while the ad is up.
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
    ImGui::SetNextWindowSize(io.DisplaySize, ImGuiCond_Always);
    // Focus brings the cover in front of the other windows; behind one of them it would not catch
    // the clicks.
    ImGui::SetNextWindowFocus();
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration |
                                       ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;
    ImGui::Begin("##advertisement", nullptr, flags);
    GuiRect close = LayoutAdOverlay(screen, Gui::SafeArea(), Gui::Scale()).closeButton;
    engine().input.AddUiHitRect({close.x, close.y, close.width, close.height}, CLOSE_BUTTON_NAME);
    // The click is only noted here. The ad stays current for the rest of this method, so the panel
    // is still queued for this frame.
    if (CanClose() && ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
        close.Contains({io.MousePos.x, io.MousePos.y}))
        closeClicked_ = true;
    ImGui::End();

    // ImGui stores its own copy of the hook, so this local may go out of scope, but the Ads object
    // behind `this` has to live until the frame ends.
    ImGuiContextHook hook;
    hook.Type = ImGuiContextHookType_EndFramePre;
    hook.Callback = DrawHook;
    hook.UserData = this;
    ImGui::AddContextHook(ImGui::GetCurrentContext(), &hook);
}
