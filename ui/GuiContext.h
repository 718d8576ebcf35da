#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "ui/Gui.h"

struct ImGuiContext;
struct ImGuiStyle;

// Parts of the screen edges covered by a notch, rounded corners or system
// bars, in pixels.
struct GuiInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// Owns the Dear ImGui context of a backend: the font atlas built, the
// game's style, the GUI environment (textures, UI scale, safe area) the Gui
// functions read, and with a data directory its window settings (imgui.ini).
// The settings are read and written here rather than by the library: an
// empty or unreadable file is skipped, and a save goes to a temporary file
// renamed over the old one, so a full disk never leaves a cut-off file.
class GuiContext {
public:
    explicit GuiContext(const std::filesystem::path& dataDir = {});
    ~GuiContext();
    GuiContext(const GuiContext&) = delete;
    GuiContext& operator=(const GuiContext&) = delete;

    // Sets the display size and, from it and the display's density (pixels
    // per dp), the one UI scale that the fonts, boxes and controls follow.
    void SetDisplaySize(glm::ivec2 size, float density = 1.0f, GuiInsets insets = {});
    // The built-in font is drawn at whole pixel sizes, its atlas rebuilt at
    // the size the scale asks for and never under MIN_TEXT_PIXELS: a
    // pixel font scaled by a fraction drops strokes ("Ma n menu").
    static constexpr float BASE_TEXT_PIXELS = 13.0f;  // the font's own size, one unit a pixel
    static constexpr float MIN_TEXT_PIXELS = 12.0f;
    static float TextPixels(float scale);
    float textPixels() const { return fontPixels_; }
    // True once after the atlas was rebuilt: the backend uploads it again.
    bool TakeFontChange();
    void SetTextureSource(GuiTextureSource* source) { environment_.textures = source; }
    float scale() const { return environment_.scale; }
    ImGuiContext* context() const { return context_; }

    // Writes the settings if the library says they changed (after a frame).
    void SaveSettingsIfChanged();
    // Writes them now; false (and the old file kept) if that failed.
    bool SaveSettings();

private:
    void LoadSettings();
    void BuildFont(float pixels);

    ImGuiContext* context_ = nullptr;
    GuiEnvironment environment_;
    std::unique_ptr<ImGuiStyle> baseStyle_;  // at scale 1
    float styleScale_ = 1.0f;
    float fontPixels_ = BASE_TEXT_PIXELS;
    bool fontChanged_ = false;
    std::filesystem::path iniPath_;  // empty: no settings file
};
