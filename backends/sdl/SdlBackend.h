#pragma once
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Backend.h"

class Engine;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool touch = false;             // show the on-screen controls from the start
    bool mute = false;              // no audio device at all
    std::string screenshotPath;     // written after the last frame by the caller
    std::filesystem::path dataDir;  // F2 screenshots, ImGui settings
    // Refuse SDL's invisible fallback drivers unless asked for by name
    // (SDL_VIDEODRIVER): a run without a frame limit needs a real display.
    bool needDisplay = false;
    // Chunk meshes drawn a region and material at a time; off, each on its own
    // (the plain way, which pictures of the region draws are checked against).
    bool regionDraws = true;
    // A region's chunks in view in one multi-draw where the GL has it; off,
    // plain draws spanning them (as on OpenGL ES 3 without the extension).
    bool multiDraw = true;
};

// No real display to open a window on; the message says what to do.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An SDL2 window with an OpenGL 3.3 core context. Throws std::runtime_error
// when no window or context can be had.
std::unique_ptr<Backend> CreateSdlBackend(const WindowOptions& options, Engine& engine);
