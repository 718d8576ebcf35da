/*
 * Owns the ImGui context with its font, style, saved window settings and the GuiEnvironment the
 * Gui functions read. The constructor sets up an unscaled look, and SetDisplaySize then fits font,
 * style and safe area to the screen. A rebuilt font is flagged for the backend, which collects the
 * flag through TakeFontChange and uploads the new atlas. Settings are read once at the start and
 * written when ImGui reports a change and again on destruction.
 */
#include "ui/GuiContext.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include <imgui.h>

#include "ui/UiScale.h"

GuiContext::GuiContext(const std::filesystem::path& dataDir) {
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // loaded and saved here
    io.LogFilename = nullptr;
    // ImGui keeps this address, so the GuiContext must stay where it is in memory while the
    // context lives.
    io.UserData = &environment_;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    BuildFont(BASE_TEXT_PIXELS);
    fontChanged_ = false;  // the backend's first upload takes this one
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 4;
    style.FrameRounding = 3;
    style.Colors[ImGuiCol_WindowBg].w = 0.85f;
    // Kept unscaled, as the starting point for each later change of scale.
    baseStyle_ = std::make_unique<ImGuiStyle>(style);
    if (!dataDir.empty()) {
        iniPath_ = dataDir / "imgui.ini";
        LoadSettings();
    }
}

// Whole pixels keep the glyphs sharp: 13 units at scale 1.5 make 19.5, rounded to 20. Static, so
// layouts can work out the text height without a context.
float GuiContext::TextPixels(float scale) {
    return std::max(MIN_TEXT_PIXELS, std::round(BASE_TEXT_PIXELS * scale));
}

// Reading clears the flag, so only the first caller after a rebuild sees true.
bool GuiContext::TakeFontChange() {
    const bool changed = fontChanged_;
    fontChanged_ = false;
    return changed;
}

// Clearing the atlas drops the old font and its pixels, so this must run between frames, never
// while one is being built.
void GuiContext::BuildFont(float pixels) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    ImFontConfig config;
    config.SizePixels = pixels;
    io.Fonts->AddFontDefault(&config);
    unsigned char* data = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&data, &w, &h);  // builds the atlas
    fontPixels_ = pixels;
    fontChanged_ = true;
}

GuiContext::~GuiContext() {
    if (!context_) return;
    ImGui::SetCurrentContext(context_);
    // As the library would at shutdown: once frames have run, save.
    if (!iniPath_.empty() && ImGui::GetFrameCount() > 0) SaveSettings();
    ImGui::DestroyContext(context_);
}

void GuiContext::LoadSettings() {
    std::ifstream in(iniPath_, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    std::string settings = text.str();
    if (!in || settings.empty()) return;  // absent, unreadable (a folder) or empty
    ImGui::LoadIniSettingsFromMemory(settings.data(), settings.size());
}

void GuiContext::SaveSettingsIfChanged() {
    // With no ini file name set, ImGui only raises this flag and leaves both the saving and the
    // clearing to its user.
    if (iniPath_.empty() || !ImGui::GetIO().WantSaveIniSettings) return;
    SaveSettings();
    ImGui::GetIO().WantSaveIniSettings = false;  // a failed save is not retried every frame
}

bool GuiContext::SaveSettings() {
    if (iniPath_.empty()) return false;
    size_t size = 0;
    const char* text = ImGui::SaveIniSettingsToMemory(&size);
    // Written beside the target and then renamed over it, so a failed write leaves the old
    // settings intact. The process id keeps two running copies from sharing one temporary file.
    std::filesystem::path tmp = iniPath_;
    tmp += ".tmp-" + std::to_string(::getpid());
    bool written = false;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        written = out && out.write(text, std::streamsize(size)) && out.flush();
        // Closed explicitly so that an error on closing is still noticed before the rename.
        out.close();
        written = written && !out.fail();
    }
    std::error_code renamed, ignored;
    if (written) std::filesystem::rename(tmp, iniPath_, renamed);
    if (!written || renamed) std::filesystem::remove(tmp, ignored);
    return written && !renamed;
}

// The scale must be set first, as font and style both follow from it. Call it between frames,
// since it may rebuild the font.
void GuiContext::SetDisplaySize(glm::ivec2 size, float density, GuiInsets insets) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(size.x), float(size.y));
    environment_.scale = UiScale::For(glm::vec2(size), density);
    // The font is 13 units tall like any other box, at a whole pixel size.
    if (const float pixels = TextPixels(environment_.scale); pixels != fontPixels_)
        BuildFont(pixels);
    io.FontGlobalScale = 1.0f;
    if (environment_.scale != styleScale_) {
        // Paddings, spacings and scroll bars grow with the text.
        ImGuiStyle scaled = *baseStyle_;
        scaled.ScaleAllSizes(environment_.scale);
        ImGui::GetStyle() = scaled;
        styleScale_ = environment_.scale;
    }
    // A 2400 x 1080 screen with 100 pixels inset on the left leaves a safe area 2300 wide from x =
    // 100. Insets that leave no room are ignored.
    float w = float(size.x) - insets.left - insets.right;
    float h = float(size.y) - insets.top - insets.bottom;
    environment_.safeArea = w > 0 && h > 0 ? GuiRect{insets.left, insets.top, w, h}
                                           : GuiRect{0, 0, float(size.x), float(size.y)};
}
