#include "ui/UiButton.h"

#include <algorithm>

#include <imgui.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"
#include "ui/UiScrollView.h"

namespace {
constexpr float CORNER_RADIUS = 6.0f;
constexpr float PLUS_SHARE = 0.6f;       // of the smaller side, tip to tip
constexpr float PLUS_THICKNESS = 0.28f;  // a bar's half width, of an arm
}  // namespace

void UiButton::Press() {
    ++presses_;
    engine().audio.Play(Sound::UiClick);
    if (onClick) onClick();
    if (operation.empty()) return;
    if (GameObject* t = target.get()) {
        t->SendMessage(operation);
        return;
    }
    for (Transform* at = &transform(); at; at = at->parent())
        if (at->gameObject().SendMessage(operation) > 0) return;
}

bool UiButton::Covered() const {
    const void* modal = engine().input.modalPanel();
    if (!modal) return false;
    for (const Transform* at = &transform(); at; at = at->parent())
        if (&at->gameObject() == modal) return false;
    return true;
}

void UiButton::Update() {
    // A click on a button under a modal panel is taken and goes nowhere.
    while (engine().input.ClaimClick(gameObject().name()))
        if (!Covered()) Press();
}

void UiButton::OnGUI() {
    auto rect = UiScreenRect(*this);
    if (!rect) return;
    ScopedUiClip clip(*this, *rect);
    if (clip.hidden()) return;
    const GuiRect& hit = clip.visible();  // a scrolled list shows part of a button
    Input& input = engine().input;
    input.AddUiHitRect({hit.x, hit.y, hit.width, hit.height}, gameObject().name());

    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    bool hovered = hit.Contains({io.MousePos.x, io.MousePos.y}) && !io.WantCaptureMouse;
    if (!gameObject().GetComponent<UiImage>()) {
        glm::vec4 c =
            hovered ? glm::min(color + glm::vec4(0.1f, 0.1f, 0.1f, 0), glm::vec4(1)) : color;
        list->AddRectFilled(ImVec2(rect->x, rect->y), ImVec2(rect->max().x, rect->max().y),
                            ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)),
                            CORNER_RADIUS * Gui::Scale());
    }
    if (icon == Icon::Plus) {
        // Two bars across the middle, a share of the button's smaller side.
        const float arm = std::min(rect->width, rect->height) * PLUS_SHARE / 2;
        const float half = std::max(1.0f, arm * PLUS_THICKNESS);
        const glm::vec2 c = rect->center();
        for (glm::vec2 e : {glm::vec2(arm, half), glm::vec2(half, arm)})
            list->AddRectFilled(ImVec2(c.x - e.x, c.y - e.y), ImVec2(c.x + e.x, c.y + e.y),
                                IM_COL32_WHITE, half / 2);
    } else if (!label.empty()) {
        ImVec2 size = ImGui::CalcTextSize(label.c_str());
        list->AddText(ImVec2(rect->center().x - size.x / 2, rect->center().y - size.y / 2),
                      IM_COL32_WHITE, label.c_str());
    }
    // A locked pointer belongs to the game, except on touch screens where
    // taps arrive as pointer presses.
    bool pointerFree = !input.cursorLocked || input.touchControlsShown;
    if (pointerFree && hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !Covered())
        Press();
}
