#pragma once
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

struct ImGuiContext;

// Owns the Dear ImGui context of a backend: no ini file unless a data
// directory is given, the font atlas built, the game's style.
class GuiContext {
public:
    explicit GuiContext(const std::filesystem::path& dataDir = {});
    ~GuiContext();
    GuiContext(const GuiContext&) = delete;
    GuiContext& operator=(const GuiContext&) = delete;

    // Sets the display size and scales the font so text stays readable on
    // large screens.
    void SetDisplaySize(glm::ivec2 size);
    ImGuiContext* context() const { return context_; }

private:
    ImGuiContext* context_ = nullptr;
    std::string iniPath_;  // must outlive the context
};
