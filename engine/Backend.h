#pragma once
#include <string>

#include <glm/glm.hpp>

#include "services/Url.h"

class Input;
class Scene;

// What the engine needs from a window system. The headless backend does
// nothing but keep the GUI frame going; the SDL backend draws.
class Backend {
public:
    virtual ~Backend() = default;
    // Reads the window's events into `input`; false when the user closed it.
    virtual bool PollEvents(Input& input) = 0;
    virtual void BeginGui(double dt) = 0;
    virtual void EndGui() = 0;
    // Draws the scene and the GUI built since BeginGui, then presents.
    virtual void Render(Scene& scene) = 0;
    virtual glm::ivec2 screenSize() const = 0;
    virtual bool windowed() const = 0;
    // Opens a web address outside the game; false when it could not. Without
    // a window system the desktop's opener gets it (services/Url.h).
    virtual bool OpenUrl(const std::string& url) { return OpenURL(url); }
    // Writes what the last Render showed as a PNG; false when there is no picture.
    virtual bool SaveScreenshot(const std::string& file) {
        (void)file;
        return false;
    }
};
