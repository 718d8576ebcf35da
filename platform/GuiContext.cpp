/*
 * Creates one Dear ImGui context with the built-in font and a dark style, then refits font, style
 * sizes and safe area to the display. SetDisplaySize works on whichever context is current at the
 * call, which the constructor has set to its own. Scale and safe area go out through environment_,
 * whose address ImGui holds as UserData.
 */
#include "platform/GuiContext.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "platform/UiScale.h"

GuiContext::GuiContext(const std::filesystem::path& dataDir) {
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    if (dataDir.empty()) {
        io.IniFilename = nullptr;
    } else {
        iniPath_ = (dataDir / "imgui.ini").string();
        io.IniFilename = iniPath_.c_str();
    }
    io.LogFilename = nullptr;
    io.UserData = &environment_;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // builds the atlas
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 4;
    style.FrameRounding = 3;
    style.Colors[ImGuiCol_WindowBg].w = 0.85f;
    baseStyle_ = std::make_unique<ImGuiStyle>(style);
}

GuiContext::~GuiContext() {
    if (context_) ImGui::DestroyContext(context_);
}

void GuiContext::SetDisplaySize(glm::ivec2 size, float density, GuiInsets insets) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(size.x), float(size.y));
    environment_.scale = UiScale::For(glm::vec2(size), density);
    // The built-in font is 13 px: it is 13 units tall like any other box.
    io.FontGlobalScale = environment_.scale;
    if (environment_.scale != styleScale_) {
        // Paddings, spacings and scroll bars grow with the text.
        ImGuiStyle scaled = *baseStyle_;
        // ScaleAllSizes multiplies the sizes in place, so it has to start from the unscaled copy:
        // 1.5 and then 2 on one style would give 3.
        scaled.ScaleAllSizes(environment_.scale);
        ImGui::GetStyle() = scaled;
        styleScale_ = environment_.scale;
    }
    float w = float(size.x) - insets.left - insets.right;
    float h = float(size.y) - insets.top - insets.bottom;
    // Insets that leave no width or height, such as 60 + 60 on a display 100 wide, are dropped for
    // the full display.
    environment_.safeArea = w > 0 && h > 0 ? GuiRect{insets.left, insets.top, w, h}
                                           : GuiRect{0, 0, float(size.x), float(size.y)};
}
