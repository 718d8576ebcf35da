/*
 * Draws one line-up of backing, shadow and text, in that order, so that each covers the one
 * before.
 */
#include "ui/UiText.h"

#include <imgui.h>

#include "ui/UiRect.h"
#include "ui/UiScrollView.h"

namespace {
constexpr float BACKING_PADDING = 5.0f;  // layout units
}  // namespace

void UiText::OnGUI() {
    auto rect = UiScreenRect(*this);
    if (!rect || text.empty()) return;
    // Must stay alive until the last draw call, since its destructor removes the clip rectangle.
    ScopedUiClip clip(*this, *rect);
    if (clip.hidden()) return;
    float size = ImGui::GetFontSize() * scale;
    // The huge width limit and the zero wrap width keep the text from being cut or wrapped while
    // it is measured.
    ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, 1e9f, 0, text.c_str());
    float x = rect->x;
    if (align == Align::Center) x = rect->center().x - extent.x / 2;
    if (align == Align::Right) x = rect->max().x - extent.x;
    float y = rect->center().y - extent.y / 2;
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    if (backing.w > 0) {
        const float pad = BACKING_PADDING * Gui::Scale();
        list->AddRectFilled(
            ImVec2(x - pad, y - pad / 2), ImVec2(x + extent.x + pad, y + extent.y + pad / 2),
            ImGui::ColorConvertFloat4ToU32(ImVec4(backing.x, backing.y, backing.z, backing.w)),
            pad);
    }
    // The shadow's opacity follows the text's, so both fade together: text at 0.5 has a shadow at
    // 0.3.
    ImU32 shadow = ImGui::ColorConvertFloat4ToU32(ImVec4(0, 0, 0, 0.6f * color.w));
    list->AddText(ImGui::GetFont(), size, ImVec2(x + 1, y + 1), shadow, text.c_str());
    list->AddText(ImGui::GetFont(), size, ImVec2(x, y),
                  ImGui::ColorConvertFloat4ToU32(ImVec4(color.x, color.y, color.z, color.w)),
                  text.c_str());
}
