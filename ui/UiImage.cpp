/*
 * Draws its object's rectangle as a tinted picture or a rounded fill, and reports panels and modal
 * images to Input on each drawing. The reports come before the clip test, so a panel clipped out
 * of view still counts as showing.
 */
#include "ui/UiImage.h"

#include <imgui.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "ui/UiRect.h"
#include "ui/UiScrollView.h"

namespace {
constexpr float CORNER_RADIUS = 6.0f;
}  // namespace

void UiImage::OnGUI() {
    auto rect = UiScreenRect(*this);
    if (!rect) return;
    // Passes the object's address, which UiButton::Covered compares with a button's parents to let
    // the modal panel's own buttons through.
    if (modal) engine().input.ShowModal(&gameObject());
    if (panel || modal) {
        // Presses and fingers on a panel are the UI's.
        engine().input.ShowPanel();
        engine().input.AddUiHitRect({rect->x, rect->y, rect->width, rect->height},
                                    gameObject().name());
    }
    ScopedUiClip clip(*this, *rect);
    if (clip.hidden()) return;
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const ImU32 tint = ImGui::ColorConvertFloat4ToU32(ImVec4(color.x, color.y, color.z, color.w));
    if (texture) {
        // Retained UI lies behind the immediate-mode windows.
        GuiTextureSource* source = Gui::Textures();
        // Without a source or an id nothing is drawn, not even the fill. The v coordinates run
        // from high at the top to low at the bottom.
        if (void* id = source ? source->TextureId(*texture) : nullptr)
            list->AddImage(id, ImVec2(rect->x, rect->y), ImVec2(rect->max().x, rect->max().y),
                           ImVec2(coords.x, coords.y + coords.height),
                           ImVec2(coords.x + coords.width, coords.y), tint);
        return;
    }
    list->AddRectFilled(ImVec2(rect->x, rect->y), ImVec2(rect->max().x, rect->max().y), tint,
                        CORNER_RADIUS * Gui::Scale());
}
