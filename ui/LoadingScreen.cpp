/*
 * Paints a full-screen gradient, a centred title, a progress line and an optional bar afresh on
 * each OnGUI call, all placed around one height, 42% down the screen, with the title above it and
 * the rest below.
 */
#include "ui/LoadingScreen.h"

#include <algorithm>

#include <imgui.h>

#include "ui/Gui.h"

void LoadingScreen::OnGUI() {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    ImVec2 screen = ImGui::GetIO().DisplaySize;
    list->AddRectFilledMultiColor(ImVec2(0, 0), screen, IM_COL32(20, 34, 52, 255),
                                  IM_COL32(20, 34, 52, 255), IM_COL32(8, 12, 20, 255),
                                  IM_COL32(8, 12, 20, 255));
    float big = ImGui::GetFontSize() * 3;
    ImVec2 titleSize = ImGui::GetFont()->CalcTextSizeA(big, 1e9f, 0, title.c_str());
    float cy = screen.y * 0.42f;
    list->AddText(ImGui::GetFont(), big, ImVec2((screen.x - titleSize.x) / 2, cy - titleSize.y),
                  IM_COL32(240, 220, 120, 255), title.c_str());
    ImVec2 textSize = ImGui::CalcTextSize(progressText.c_str());
    const float s = Gui::Scale();
    list->AddText(ImVec2((screen.x - textSize.x) / 2, cy + 16 * s), IM_COL32(220, 230, 240, 255),
                  progressText.c_str());
    if (progress >= 0) {
        // Half the screen's width, capped at 600 units: 1920 pixels at scale 2 give min(960, 1200)
        // = 960.
        float w = std::min(screen.x * 0.5f, 600.0f * s), h = 14 * s;
        ImVec2 lo((screen.x - w) / 2, cy + 24 * s + textSize.y), hi(lo.x + w, lo.y + h);
        list->AddRect(lo, hi, IM_COL32(220, 230, 240, 200), 4 * s, 0, 2 * s);
        // Clamped so that a progress above 1 can't push the fill past the outline.
        float f = std::clamp(progress, 0.0f, 1.0f);
        const float inset = 3 * s;
        list->AddRectFilled(ImVec2(lo.x + inset, lo.y + inset),
                            ImVec2(lo.x + inset + (w - 2 * inset) * f, hi.y - inset),
                            IM_COL32(120, 200, 110, 255), inset);
    }
}
