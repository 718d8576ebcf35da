#pragma once
#include <SDL.h>

#include <glm/glm.hpp>

class Input;

// Turns SDL events into the game's input: keyboard and mouse, the first
// game controller, and fingers.
class SdlInput {
public:
    ~SdlInput();
    // Feeds one event; `guiWantsMouse` keeps clicks on GUI windows from the game.
    void Handle(const SDL_Event& e, Input& input, glm::ivec2 windowSize, bool guiWantsMouse);
    // After the frame's events: the controller's sticks.
    void EndEvents(Input& input, double dt);
    // Pointer visibility and lock as the game asked for them.
    void ApplyPointer(const Input& input);

    static constexpr float MOUSE_LOOK_SCALE = 0.1f;  // look axis units per pixel

private:
    void HandleButton(const SDL_ControllerButtonEvent& e, Input& input);

    SDL_GameController* pad_ = nullptr;
    bool padMoving_ = false;
    bool relative_ = false;
    bool shown_ = true;
    bool first_ = true;
};
