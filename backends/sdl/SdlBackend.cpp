#include "backends/sdl/SdlBackend.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include "backends/sdl/Gl.h"

#include "backends/sdl/GlRenderer.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlInput.h"
#include "engine/Engine.h"
#include "services/FrameTimes.h"
#include "services/QuotedText.h"
#include "ui/DebugOverlay.h"
#include "ui/Gui.h"
#include "ui/GuiContext.h"
#include "ui/LoadingScreen.h"
#include "ui/UiScale.h"

namespace {

#ifdef VEXLINGS_GLES
constexpr bool GLES = true;
#else
constexpr bool GLES = false;
#endif

class SdlBackend : public Backend, public GuiTextureSource {
public:
    SdlBackend(const WindowOptions& options, Engine& engine);
    ~SdlBackend() override;

    bool PollEvents(Input& input) override;
    void BeginGui(double dt) override;
    void EndGui() override;
    void Render(Scene& scene) override;
    glm::ivec2 screenSize() const override { return size_; }
    bool windowed() const override { return true; }
    bool SaveScreenshot(const std::string& file) override;
    // SDL_OpenURL: the system's browser on every system SDL runs on, a new
    // tab in a page.
    bool OpenUrl(const std::string& url) override;
    void* TextureId(const Texture& texture) override {
        return reinterpret_cast<void*>(uintptr_t(renderer_->TextureId(texture)));
    }

private:
    void DrawFrame(Scene& scene, bool notify);
    bool WritePixels(const std::string& file);
    std::string NextScreenshotPath() const;
    void SetSwapInterval(int interval);
    void ReadDebugKeys(const Input& input);
    float DisplayDensity() const;
    // Drawable pixels per window unit on each axis: 1 but on high-density screens.
    glm::vec2 PixelsPerWindowUnit() const;

    Engine& engine_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    std::unique_ptr<GuiContext> gui_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    bool imguiSdl_ = false, imguiGl_ = false;
    SdlInput input_;
    glm::ivec2 size_{0};
    bool overlay_ = false;
    bool shotRequested_ = false;
    bool loading_ = false;
    bool finishFrames_ = false;  // offscreen: wait for the frame so timings are real
    int swapInterval_ = -2;
    FrameTimes times_;
    std::chrono::steady_clock::time_point lastPoll_;
    double lastDt_ = 1.0 / 60;
    std::vector<std::string> overlayLines_;
};

SdlBackend::SdlBackend(const WindowOptions& options, Engine& engine)
    : engine_(engine), options_(options) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // GUI windows take taps as clicks
    // Without a runtime folder no Wayland display can be reached, and trying
    // only prints the library's own complaint: leave that driver out.
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!(asked && *asked) && !(runtimeDir && *runtimeDir) && !(wayland && wayland[0] == '/'))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen,dummy");
#ifdef __EMSCRIPTEN__
    // The canvas: the threaded build would otherwise pick SDL's offscreen
    // driver, which has no GL there.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "emscripten");
#endif
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw NoDisplayError(std::string("no display to open a window on (") + SDL_GetError() +
                             "); set DISPLAY or WAYLAND_DISPLAY, or run with --headless");
    const char* picked = SDL_GetCurrentVideoDriver();
    bool invisible =
        picked && (std::strcmp(picked, "offscreen") == 0 || std::strcmp(picked, "dummy") == 0);
    if (options.needDisplay && invisible && !(asked && *asked)) {
        SDL_Quit();
        throw NoDisplayError(std::string("no display to open a window on (only SDL's \"") + picked +
                             "\" driver works here); set DISPLAY or WAYLAND_DISPLAY, or run "
                             "with --headless or --frames N");
    }
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // optional
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        GLES ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GLES ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
#ifdef __EMSCRIPTEN__
    // The canvas at the device's own pixels: a phone's dpr of 2 or 3 stays sharp.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Vexlings", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) {
        std::string why = SDL_GetError();
        SDL_Quit();
        throw std::runtime_error("cannot open a window: " + why);
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw std::runtime_error("cannot create an OpenGL 3.3 context: " + why);
    }
    SDL_GL_MakeCurrent(window_, gl_);
    SDL_GL_GetDrawableSize(window_, &size_.x, &size_.y);
    const char* driver = SDL_GetCurrentVideoDriver();
    finishFrames_ = driver && std::strcmp(driver, "offscreen") == 0;

    gui_ = std::make_unique<GuiContext>(options.dataDir);
    gui_->SetTextureSource(this);
    imguiSdl_ = ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    imguiGl_ = ImGui_ImplOpenGL3_Init(GLES ? "#version 300 es" : "#version 330 core");
    renderer_ = std::make_unique<GlRenderer>(GLES, options.regionDraws, options.multiDraw);
    SetSwapInterval(1);
    if (options.touch) engine.input.touchControlsShown = true;
    if (!options.mute) {
        audio_ = SdlAudio::Create();
        if (audio_)
            engine.audio.SetSink(audio_.get());
        else
            engine.log.Debug(std::string("audio: no device, playing silent: ") + SDL_GetError());
    }
    lastPoll_ = std::chrono::steady_clock::now();
}

SdlBackend::~SdlBackend() {
    engine_.audio.SetSink(nullptr);
    audio_.reset();
    if (imguiGl_) ImGui_ImplOpenGL3_Shutdown();
    if (imguiSdl_) ImGui_ImplSDL2_Shutdown();
    gui_.reset();
    renderer_.reset();  // GPU copies still held by meshes now free nothing
    SDL_GL_DeleteContext(gl_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlBackend::SetSwapInterval(int interval) {
    if (interval == swapInterval_) return;
    SDL_GL_SetSwapInterval(interval);  // may be refused; frames then run unsynced
    swapInterval_ = interval;
}

bool SdlBackend::PollEvents(Input& input) {
    auto now = std::chrono::steady_clock::now();
    lastDt_ = std::chrono::duration<double>(now - lastPoll_).count();
    lastPoll_ = now;
    times_.Add(lastDt_ * 1000.0);

    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            SDL_GL_GetDrawableSize(window_, &size_.x, &size_.y);
        // Pointer positions come in window units; the game works in drawable
        // pixels (more of them on a high-density screen). Motion for looking
        // keeps its units.
        const glm::vec2 scale = PixelsPerWindowUnit();
        if (e.type == SDL_MOUSEMOTION) {
            e.motion.x = int(float(e.motion.x) * scale.x);
            e.motion.y = int(float(e.motion.y) * scale.y);
        } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
            e.button.x = int(float(e.button.x) * scale.x);
            e.button.y = int(float(e.button.y) * scale.y);
        }
        input_.Handle(e, input, size_, ImGui::GetIO().WantCaptureMouse);
    }
    input_.EndEvents(input, lastDt_);
    return open;
}

void SdlBackend::ReadDebugKeys(const Input& input) {
    // Read from the game's input, so that input scripts can press them too.
    if (input.GetKeyDown(Key::F2)) shotRequested_ = true;
    if (input.GetKeyDown(Key::F3)) overlay_ = !overlay_;
}

glm::vec2 SdlBackend::PixelsPerWindowUnit() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return glm::vec2(1);
    return glm::vec2(float(size_.x) / float(w), float(size_.y) / float(h));
}

// Pixels per dp: a high-density drawable counts, and so does the display's
// own figure where it reports one.
float SdlBackend::DisplayDensity() const {
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    float density = windowW > 0 ? float(size_.x) / float(windowW) : 1.0f;
    float dpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0)
        density = std::max(density, dpi / UiScale::BASE_DPI);
    return density;
}

void SdlBackend::BeginGui(double dt) {
    ReadDebugKeys(engine_.input);
    ImGui::SetCurrentContext(gui_->context());
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // ImGui's SDL backend measures in window units; the game's GUI is laid
    // out in drawable pixels, so the display and the mouse are set again.
    ImGuiIO& io = ImGui::GetIO();
    const glm::vec2 scale = PixelsPerWindowUnit();
    if (io.MousePos.x != -FLT_MAX && io.MousePos.y != -FLT_MAX)
        io.MousePos = ImVec2(io.MousePos.x * scale.x, io.MousePos.y * scale.y);
    gui_->SetDisplaySize(size_, DisplayDensity());
    if (gui_->TakeFontChange()) {  // the atlas was built again at a new size
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    io.DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::GetIO().DeltaTime = dt > 0 ? float(dt) : 1.0f / 60.0f;
    ImGui::NewFrame();
}

void SdlBackend::EndGui() {
    if (overlay_) DrawDebugOverlay(overlayLines_);
    ImGui::Render();
    engine_.input.guiHoldsPointer = ImGui::GetIO().WantCaptureMouse;
    gui_->SaveSettingsIfChanged();
}

void SdlBackend::DrawFrame(Scene& scene, bool notify) {
    if (loading_) {
        // The world behind the loading screen is not worth drawing.
        renderer_->Clear({0.03f, 0.05f, 0.08f, 1}, size_);
    } else {
        renderer_->Draw(scene, size_, notify);
    }
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void SdlBackend::Render(Scene& scene) {
    // The loading screen draws in OnGUI: look among the GUI components only.
    loading_ = scene.FindWithHook<LoadingScreen>(Component::GuiHook) != nullptr;
    // Loading does one step per frame: unsynced frames make it go faster.
    SetSwapInterval(loading_ ? 0 : 1);
    DrawFrame(scene, true);
    const auto& s = renderer_->stats();
    engine_.frameStats.drawCalls = s.drawCalls;
    engine_.frameStats.drawRanges = s.drawRanges;
    engine_.frameStats.triangles = s.triangles;
    if (overlay_)
        overlayLines_ =
            DebugOverlayLines(scene, times_, {s.drawCalls, s.triangles, s.visibleRenderers});
    if (shotRequested_) {
        shotRequested_ = false;
        std::string path = NextScreenshotPath();
        if (WritePixels(path))
            engine_.log.Debug("screenshot " + path);
        else
            engine_.log.Warning("screenshot: cannot write " + path);
    }
    SDL_GL_SwapWindow(window_);
    if (finishFrames_) glFinish();
    input_.ApplyPointer(engine_.input);
    for (const auto& name : engine_.input.UnclaimedClicks())
        engine_.log.Warning("input script: no active button named " + QuotedText(name) +
                            " to click");
    for (const auto& name : engine_.input.PointerMisses())
        engine_.log.Warning("input script: no UI object named " + QuotedText(name) +
                            " to point at");
}

bool SdlBackend::OpenUrl(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // SDL's page version opens the tab with a handle back to the game's
    // page; the page's own opener cuts it (noopener) and takes web schemes only.
    return OpenURL(url);
#else
    return SDL_OpenURL(url.c_str()) == 0;
#endif
}

bool SdlBackend::SaveScreenshot(const std::string& file) {
    // Draw the last frame again (its GUI is still built) into the back buffer.
    DrawFrame(engine_.scene(), false);
    return WritePixels(file);
}

bool SdlBackend::WritePixels(const std::string& file) {
    glFinish();
    Texture shot;
    shot.width = size_.x;
    shot.height = size_.y;
    std::vector<uint8_t> raw(size_t(size_.x) * size_t(size_.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL reads bottom up; images go top down. The picture is opaque.
    shot.rgba.resize(raw.size());
    size_t row = size_t(size_.x) * 4;
    for (int y = 0; y < size_.y; ++y)
        std::memcpy(&shot.rgba[size_t(y) * row], &raw[size_t(size_.y - 1 - y) * row], row);
    for (size_t i = 3; i < shot.rgba.size(); i += 4) shot.rgba[i] = 255;
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return shot.SavePng(file);
}

std::string SdlBackend::NextScreenshotPath() const {
    std::time_t t = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    std::filesystem::path dir =
        options_.dataDir.empty() ? std::filesystem::path(".") : options_.dataDir / "screenshots";
    std::filesystem::path path = dir / (std::string("vexlings-") + stamp + ".png");
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = dir / (std::string("vexlings-") + stamp + "-" + std::to_string(n) + ".png");
    return path.string();
}

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const WindowOptions& options, Engine& engine) {
    return std::make_unique<SdlBackend>(options, engine);
}
