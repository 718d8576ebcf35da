/*
 * Draws one UI rectangle per OnGUI call, either textured and tinted by color or, with no texture
 * set, filled with color and rounded corners. Nothing is drawn when UiScreenRect yields no
 * rectangle.
 */
#include "platform/UiImage.h"

#include <imgui.h>

#include "platform/Texture.h"
#include "platform/UiRect.h"

namespace {
constexpr float kCornerRadius = 6.0f;
}  // namespace

void UiImage::OnGUI() {
    auto rect = UiScreenRect(*this);
    if (!rect) return;
    if (texture) {
        // Retained UI lies behind the immediate-mode windows.
        GuiTextureSource* source = Gui::Textures();
        void* id = source ? source->TextureId(*texture) : nullptr;
        // A set texture without an id draws nothing rather than a filled box. The top edge takes v
        // = coords.y + coords.height and the bottom edge coords.y, so coords 0, 0, 1, 1 run from v
        // 1 down to 0.
        if (id)
            ImGui::GetBackgroundDrawList()->AddImage(
                id, ImVec2(rect->x, rect->y), ImVec2(rect->max().x, rect->max().y),
                ImVec2(coords.x, coords.y + coords.height),
                ImVec2(coords.x + coords.width, coords.y),
                ImGui::ColorConvertFloat4ToU32(ImVec4(color.x, color.y, color.z, color.w)));
        return;
    }
    ImGui::GetBackgroundDrawList()->AddRectFilled(
        ImVec2(rect->x, rect->y), ImVec2(rect->max().x, rect->max().y),
        ImGui::ColorConvertFloat4ToU32(ImVec4(color.x, color.y, color.z, color.w)),
        kCornerRadius * Gui::Scale());
}
