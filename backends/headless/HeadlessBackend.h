#pragma once
#include <memory>

#include "engine/Backend.h"
#include "engine/SceneCulling.h"
#include "ui/GuiContext.h"

// No window and no GL: runs ImGui frames on a fixed screen so that GUI logic
// and visibility work as in a window, and draws nothing.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(glm::ivec2 size = {1280, 720}, float density = 1.0f,
                             GuiInsets insets = {});

    // A new screen from the next frame on, as when a window is resized or turned.
    void SetScreen(glm::ivec2 size, float density = 1.0f, GuiInsets insets = {});

    bool PollEvents(Input& input) override;
    void BeginGui(double dt) override;
    void EndGui() override;
    void Render(Scene& scene) override;
    glm::ivec2 screenSize() const override { return size_; }
    bool windowed() const override { return false; }

    // Tests that inspect what would be drawn keep the chunk meshes' CPU
    // copies, which a run otherwise drops as an upload would.
    bool keepMeshCopies = false;

private:
    glm::ivec2 size_;
    float density_ = 1.0f;
    GuiInsets insets_;
    GuiContext gui_;
    SceneCulling culling_;
    std::vector<DrawItem> items_;
    Input* input_ = nullptr;
    bool inGui_ = false;
};

std::unique_ptr<Backend> CreateHeadlessBackend(glm::ivec2 size = {1280, 720});
