/*
 * Runs ImGui frames and scene culling against a remembered screen size, with no window or GPU
 * behind them. PollEvents keeps the input's address; from then on BeginGui feeds its pointer state
 * to ImGui and EndGui writes back whether the GUI wants the mouse, so that Input must stay alive
 * between calls. Render culls into items_, zeroes the draw figures and logs scripted clicks and
 * pointer targets that found nothing.
 */
#include "backends/headless/HeadlessBackend.h"

#include <imgui.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "services/QuotedText.h"

HeadlessBackend::HeadlessBackend(glm::ivec2 size, float density, GuiInsets insets)
    : size_(size), density_(density), insets_(insets) {
    gui_.SetDisplaySize(size_, density_, insets_);
}

void HeadlessBackend::SetScreen(glm::ivec2 size, float density, GuiInsets insets) {
    // Stored here and handed to ImGui by the next BeginGui, so a frame already begun keeps its
    // size.
    size_ = size;
    density_ = density;
    insets_ = insets;
}

bool HeadlessBackend::PollEvents(Input& input) {
    input_ = &input;
    return true;
}

void HeadlessBackend::BeginGui(double dt) {
    // ImGui's current context is global, so another GUI may have changed it since the last frame.
    ImGui::SetCurrentContext(gui_.context());
    gui_.SetDisplaySize(size_, density_, insets_);
    ImGuiIO& io = ImGui::GetIO();
    // ImGui expects a positive time step; zero or less becomes a sixtieth of a second.
    io.DeltaTime = dt > 0 ? float(dt) : 1.0f / 60.0f;
    if (input_) {
        io.MousePos = ImVec2(input_->mousePosition.x, input_->mousePosition.y);
        io.MouseDown[0] = input_->PointerButtonHeld(0);
        io.MouseDown[1] = input_->PointerButtonHeld(1);
    }
    ImGui::NewFrame();
    inGui_ = true;
}

void HeadlessBackend::EndGui() {
    if (!inGui_) return;
    ImGui::Render();
    if (input_) input_->guiHoldsPointer = ImGui::GetIO().WantCaptureMouse;
    inGui_ = false;
}

void HeadlessBackend::Render(Scene& scene) {
    Engine& engine = scene.engine();
    // What a GPU upload would do to the CPU copies of changed meshes.
    for (const Ref<MeshRenderer>& r : scene.TakeUploads())
        if (r && !keepMeshCopies)
            if (MeshFilter* filter = r->filter();
                filter && filter->mesh && filter->mesh->releaseAfterUpload)
                filter->mesh->ReleaseCpuData();
    std::optional<CameraView> view;
    if (Camera* camera = FindMainCamera(scene)) view = ComputeCameraView(*camera, glm::vec2(size_));
    culling_.Update(scene, view ? &*view : nullptr, items_);
    engine.frameStats.drawCalls = 0;
    engine.frameStats.triangles = 0;
    for (const auto& name : engine.input.UnclaimedClicks())
        engine.log.Warning("input script: no active button named " + QuotedText(name) +
                           " to click");
    for (const auto& name : engine.input.PointerMisses())
        engine.log.Warning("input script: no UI object named " + QuotedText(name) + " to point at");
}

std::unique_ptr<Backend> CreateHeadlessBackend(glm::ivec2 size) {
    return std::make_unique<HeadlessBackend>(size);
}
