/*
 * Shows the running ad as a full-screen panel and takes the click on its close button. While an ad
 * is current, Ads::OnGUI claims pointer and touch input, then queues a hook that draws the panel
 * at the end of that GUI frame. The hook copies the ad's state and timing into a view, and the
 * label and drawing functions work from that view without touching the ad itself. Hit test and
 * drawing share one layout function, so the clickable area matches the drawn button at any screen
 * size.
 */
#include "platform/AdsOverlay.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/Ads.h"
#include "platform/Engine.h"

namespace {
ImVec2 V(glm::vec2 v) { return {v.x, v.y}; }

void CenteredText(ImDrawList* list, float size, float cx, float y, ImU32 color, const char* text) {
    // The huge width limit and a wrap width of 0 keep the text on one line, so half its extent
    // centres it on cx; y is the top.
    ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, 1e9f, 0, text);
    list->AddText(ImGui::GetFont(), size, ImVec2(cx - extent.x / 2, y), color, text);
}

// Whole seconds for a countdown: 2.1 gives 3, overdue times give 0, and the small bias stops
// rounding noise just above 3 from giving 4.
int Ceil(double s) { return int(std::ceil(std::max(0.0, s) - 1e-9)); }

// Runs once at the end of the GUI frame it was added in, after every
// component's GUI, then removes itself.
void DrawHook(ImGuiContext* context, ImGuiContextHook* hook) {
    auto* ads = static_cast<Ads*>(hook->UserData);
    // ImGui defers the actual removal, so a hook may remove itself from inside its own callback.
    ImGui::RemoveContextHook(context, hook->HookId);
    // Asked again here in case the ad ended between OnGUI and the end of the frame.
    if (ads && ads->showing()) {
        AdOverlayView view;
        view.type = ads->shownType().value_or(0);
        double length = ads->ShownDuration();
        // An ad of zero length shows a full bar instead of dividing by zero.
        view.progress = length > 0 ? float(std::min(1.0, ads->shownSeconds() / length)) : 1.0f;
        view.secondsLeft = length - ads->shownSeconds();
        view.canClose = ads->CanClose();
        view.skipIn = ads->skipAfterSeconds - ads->shownSeconds();
        ImVec2 s = ImGui::GetIO().DisplaySize;
        DrawAdOverlay(view, {s.x, s.y});
    }
}
}  // namespace

AdOverlayLayout LayoutAdOverlay(glm::vec2 screen) {
    AdOverlayLayout l;
    l.screen = {0, 0, screen.x, screen.y};
    // Sizes follow the screen within limits: at 1920 x 1080 the button is clamped to 260 x 64, the
    // margin is 32.4 and the button's left edge lands at 1627.6.
    float w = std::clamp(screen.x * 0.16f, 150.0f, 260.0f);
    float h = std::clamp(screen.y * 0.07f, 40.0f, 64.0f);
    float margin = std::max(12.0f, screen.y * 0.03f);
    l.closeButton = {screen.x - w - margin, margin, w, h};
    float barW = screen.x * 0.6f;
    l.bar = {(screen.x - barW) / 2, screen.y - margin - 10, barW, 10};
    return l;
}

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

void DrawAdOverlay(const AdOverlayView& view, glm::vec2 screen) {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    AdOverlayLayout l = LayoutAdOverlay(screen);
    list->AddRectFilledMultiColor(V(l.screen.min()), V(l.screen.max()), IM_COL32(64, 28, 92, 255),
                                  IM_COL32(30, 70, 120, 255), IM_COL32(10, 20, 40, 255),
                                  IM_COL32(24, 10, 36, 255));

    float font = ImGui::GetFontSize();
    // The button's top edge equals the layout's margin, so the tag lines up with it.
    float margin = l.closeButton.y;
    // The small tag every ad carries.
    const char* tag = "Ad";
    ImVec2 tagSize = ImGui::CalcTextSize(tag);
    list->AddRectFilled(ImVec2(margin, margin),
                        ImVec2(margin + tagSize.x + 16, margin + tagSize.y + 8),
                        IM_COL32(240, 200, 60, 255), 4);
    list->AddText(ImVec2(margin + 8, margin + 4), IM_COL32(20, 20, 20, 255), tag);

    float cy = screen.y * 0.36f;
    CenteredText(list, font * 3.5f, screen.x / 2, cy, IM_COL32(250, 240, 255, 255),
                 "Advertisement");
    const char* kind = view.type == AdType::REWARDED_VIDEO    ? "Rewarded video"
                       : view.type == AdType::SKIPPABLE_VIDEO ? "Video"
                                                              : "Interstitial";
    CenteredText(list, font * 1.5f, screen.x / 2, cy + font * 4.2f, IM_COL32(200, 210, 240, 255),
                 kind);
    std::string line = view.type == AdType::REWARDED_VIDEO
                           ? "Reward in " + std::to_string(Ceil(view.secondsLeft)) + " s"
                           : "Closes in " + std::to_string(Ceil(view.secondsLeft)) + " s";
    CenteredText(list, font, screen.x / 2, cy + font * 6.4f, IM_COL32(220, 220, 230, 255),
                 line.c_str());
    CenteredText(list, font * 0.9f, screen.x / 2, screen.y - margin - 16 - font * 1.6f,
                 IM_COL32(170, 170, 190, 200), "A stand-in ad - nothing is fetched or tracked");

    list->AddRectFilled(V(l.bar.min()), V(l.bar.max()), IM_COL32(255, 255, 255, 50), 4);
    // Bottom right corner of the filled part: progress 0.25 on a bar 1152 wide fills 288.
    glm::vec2 fill = l.bar.min() + glm::vec2(l.bar.width * view.progress, l.bar.height);
    list->AddRectFilled(V(l.bar.min()), V(fill), IM_COL32(240, 200, 60, 255), 4);

    ImU32 button = view.canClose ? IM_COL32(250, 250, 250, 235) : IM_COL32(120, 120, 130, 200);
    list->AddRectFilled(V(l.closeButton.min()), V(l.closeButton.max()), button, 8);
    std::string label = AdCloseLabel(view);
    ImVec2 size = ImGui::CalcTextSize(label.c_str());
    glm::vec2 c = l.closeButton.center();
    list->AddText(ImVec2(c.x - size.x / 2, c.y - size.y / 2), IM_COL32(20, 20, 30, 255),
                  label.c_str());
}

void Ads::OnGUI() {
    if (!current_) return;
    HoldPointer();
    ImGuiIO& io = ImGui::GetIO();
    glm::vec2 screen(io.DisplaySize.x, io.DisplaySize.y);
    engine().input.AddUiHitRect({0, 0, screen.x, screen.y});  // fingers are the ad's

    // An invisible window over the whole screen keeps clicks from the game
    // and from the retained UI while the ad is up.
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
    ImGui::SetNextWindowSize(io.DisplaySize, ImGuiCond_Always);
    ImGui::SetNextWindowFocus();
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration |
                                       ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;
    ImGui::Begin("##advertisement", nullptr, flags);
    GuiRect close = LayoutAdOverlay(screen).closeButton;
    // The click is just recorded in a flag here; clicks made before closing is allowed leave it
    // unset.
    if (CanClose() && ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
        close.Contains({io.MousePos.x, io.MousePos.y}))
        closeClicked_ = true;
    ImGui::End();

    // ImGui keeps its own copy of the hook, so this local may go out of scope, but the Ads object
    // must live until the frame ends.
    ImGuiContextHook hook;
    hook.Type = ImGuiContextHookType_EndFramePre;
    hook.Callback = DrawHook;
    hook.UserData = this;
    ImGui::AddContextHook(ImGui::GetCurrentContext(), &hook);
}
