#include "platform/GuiContext.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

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
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // builds the atlas
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 4;
    style.FrameRounding = 3;
    style.Colors[ImGuiCol_WindowBg].w = 0.85f;
}

GuiContext::~GuiContext() {
    if (context_) ImGui::DestroyContext(context_);
}

void GuiContext::SetDisplaySize(glm::ivec2 size) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(size.x), float(size.y));
    // The built-in font is 13 px: grow it in half steps above 720 lines.
    io.FontGlobalScale = std::max(1.0f, std::round(float(size.y) / 720.0f * 2.0f) / 2.0f);
}
