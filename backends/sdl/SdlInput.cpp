/*
 * Translates SDL events into the state held by Input. Handle takes the events one at a time,
 * EndEvents then reads the controller's sticks once, since they are polled and not taken from
 * events, and ApplyPointer sets SDL's pointer to what the game asked for. The pointer mode it
 * stores in relative_ decides how later mouse events are treated: locked, motion turns the view
 * and clicks carry no position; free, clicks go in with the place they hit.
 */
#include "backends/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"

namespace {

// Returns false for a key the game has no use for and leaves `key` unset, so callers must test the
// result before reading it.
bool MapKey(SDL_Scancode code, Key& key) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
            key = Key::Escape;
            return true;
        case SDL_SCANCODE_AC_BACK:
            key = Key::Escape;
            return true;  // a phone's back button
        case SDL_SCANCODE_TAB:
            key = Key::Tab;
            return true;
        case SDL_SCANCODE_E:
            key = Key::E;
            return true;
        case SDL_SCANCODE_LCTRL:
            key = Key::LeftControl;
            return true;
        case SDL_SCANCODE_RCTRL:
            key = Key::RightControl;
            return true;
        case SDL_SCANCODE_W:
            key = Key::W;
            return true;
        case SDL_SCANCODE_A:
            key = Key::A;
            return true;
        case SDL_SCANCODE_S:
            key = Key::S;
            return true;
        case SDL_SCANCODE_D:
            key = Key::D;
            return true;
        case SDL_SCANCODE_UP:
            key = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            key = Key::Down;
            return true;
        case SDL_SCANCODE_LEFT:
            key = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            key = Key::Right;
            return true;
        case SDL_SCANCODE_SPACE:
            key = Key::Space;
            return true;
        case SDL_SCANCODE_F:
            key = Key::F;
            return true;
        case SDL_SCANCODE_Q:
            key = Key::Q;
            return true;
        case SDL_SCANCODE_B:
            key = Key::B;
            return true;
        case SDL_SCANCODE_F2:
            key = Key::F2;
            return true;
        case SDL_SCANCODE_F3:
            key = Key::F3;
            return true;
        default:
            // SDL numbers the row 1 to 9 in order, as the keys are.
            if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
                // The third key of the row gives Digit1 + 2. SDL puts 0 after 9, so 0 falls
                // outside the range and is not mapped.
                key = Key(int(Key::Digit1) + (code - SDL_SCANCODE_1));
                return true;
            }
            return false;
    }
}

// Maps a raw stick value to -1..1, with 0 for the inner fifth where a resting stick drifts. The
// rest is stretched so that motion starts from 0 at the edge and not with a jump: 16384 is about
// 0.5, which becomes (0.5 - 0.2) / 0.8 = 0.375. The min also catches -32768, which divides to just
// beyond -1.
float DeadZone(Sint16 raw) {
    float v = float(raw) / 32767.0f;
    float a = std::abs(v);
    if (a < 0.2f) return 0;
    return std::copysign(std::min(1.0f, (a - 0.2f) / 0.8f), v);
}

}  // namespace

SdlInput::~SdlInput() {
    if (pad_) SDL_GameControllerClose(pad_);
}

// `size` must be in drawable pixels, since it scales the fingers' positions; mouse positions are
// taken as they come in the event, so the caller converts them first.
void SdlInput::Handle(const SDL_Event& e, Input& input, glm::ivec2 size, bool guiWantsMouse) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            // Repeats from a key held down are dropped, so one press reaches the game as one
            // SetKey.
            if (!e.key.repeat && MapKey(e.key.keysym.scancode, key))
                input.SetKey(key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as fingers
            input.mousePosition = {float(e.motion.x), float(e.motion.y)};
            // SDL's y grows downward, hence the minus: moving the mouse 10 pixels up gives yrel
            // -10 and a look of +1.0.
            if (relative_) {
                input.AddLook(
                    Input::LookSource::Mouse,
                    glm::vec2(float(e.motion.xrel), -float(e.motion.yrel)) * MOUSE_LOOK_SCALE);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            input.mousePosition = {float(e.button.x), float(e.button.y)};
            // Other buttons become -1 and are dropped below, after the position has been updated.
            int b = e.button.button == SDL_BUTTON_LEFT    ? 0
                    : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                          : -1;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A click on a GUI window is the window's; letting go always counts.
            if (b < 0 || (down && !relative_ && guiWantsMouse)) break;
            // A locked pointer aims at the world; a free one may be on the UI.
            if (relative_)
                input.SetMouseButton(b, down);
            else
                input.PressPointer(b, down, input.mousePosition);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window: x 0.5 on a 1280 pixel wide
            // drawable is 640.
            glm::vec2 p(e.tfinger.x * float(size.x), e.tfinger.y * float(size.y));
            auto it = std::find_if(input.touches.begin(), input.touches.end(), [&](const Touch& t) {
                return t.id == int64_t(e.tfinger.fingerId);
            });
            // A finger not in the list is added even on a motion or an up, so `it` points at a
            // touch from here on. A down for an id still listed replaces the old entry instead of
            // leaving two with the same id.
            if (e.type == SDL_FINGERDOWN || it == input.touches.end()) {
                if (it != input.touches.end()) input.touches.erase(it);
                input.touches.push_back(
                    {int64_t(e.tfinger.fingerId), p, {0, 0}, Touch::Phase::Began});
                // push_back may move the elements, so the iterator is taken afresh.
                it = input.touches.end() - 1;
            } else {
                // Added, not assigned, because several motions can arrive in one poll: 100 to 104
                // to 110 adds 10 in all.
                it->delta += p - it->position;
                it->position = p;
                // A touch that begins and moves within the same poll still shows as Began, so its
                // start is not lost.
                if (it->phase != Touch::Phase::Began) it->phase = Touch::Phase::Moved;
            }
            if (e.type == SDL_FINGERUP) it->phase = Touch::Phase::Ended;
            input.touchControlsShown = true;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here `which` is an instance id, while in the added event it is a device index; the
            // two can't be compared, so the id is looked up as a controller first.
            if (pad_ && SDL_GameControllerFromInstanceID(e.cdevice.which) == pad_) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            HandleButton(e.cbutton, input);
            break;
        default:
            break;
    }
}

// Buttons feed the same named buttons, keys and mouse buttons as the other devices, so the game
// needs no controller code for them. The shoulders use SetMouseButton, which takes no pointer
// position, even while the pointer is free.
void SdlInput::HandleButton(const SDL_ControllerButtonEvent& e, Input& input) {
    bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    switch (e.button) {
        case SDL_CONTROLLER_BUTTON_A:
            input.SetButton("Jump", down);
            break;
        case SDL_CONTROLLER_BUTTON_X:
            input.SetButton("AttackRay", down);
            break;
        case SDL_CONTROLLER_BUTTON_Y:
            input.SetButton("Kaptoball", down);
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            input.SetMouseButton(0, down);
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            input.SetMouseButton(1, down);
            break;
        case SDL_CONTROLLER_BUTTON_BACK:
            input.SetKey(Key::E, down);
            break;
        case SDL_CONTROLLER_BUTTON_START:
            input.SetKey(Key::Escape, down);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            input.SetKey(Key::Tab, down);
            break;
        default:
            break;
    }
}

void SdlInput::EndEvents(Input& input, double dt) {
    if (!pad_) return;
    float mx = DeadZone(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX));
    float my = DeadZone(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY));
    bool moving = mx != 0 || my != 0;
    // The stick owns the movement axes only while pushed, then hands them back at 0.
    if (moving || padMoving_) {
        input.SetAxis("Horizontal", mx);
        // Pushing the stick up reads negative in SDL, so the sign is turned to make it a positive
        // Vertical.
        input.SetAxis("Vertical", -my);
    }
    // Remembered so that letting go writes 0 once; after that, the axes are left alone for other
    // input.
    padMoving_ = moving;
    float lx = DeadZone(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_RIGHTX));
    float ly = DeadZone(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_RIGHTY));
    // A stick gives a speed, so it is multiplied by time, unlike the mouse's distances. The cap
    // keeps a stall from swinging the view: 0.5 s counts as 0.1 and gives 3 units at full tilt,
    // not 15.
    float rate =
        float(std::min(dt, 0.1)) * 30.0f;  // full tilt: 150 degrees a second at sensitivity 5
    if (lx != 0 || ly != 0) input.AddLook(Input::LookSource::Stick, glm::vec2(lx, -ly) * rate);
}

// Call it after the game has updated its wishes; the result holds for the events handled next. SDL
// is called only when something changes, or on the first call, when its real state may differ from
// the members' defaults.
void SdlInput::ApplyPointer(const Input& input) {
    // On a touch screen the pointer is a finger: nothing to lock.
    bool relative = input.cursorLocked && !input.touchControlsShown;
    // A locked pointer is hidden even if the game left cursorVisible on.
    bool shown = input.cursorVisible && !relative;
    if (first_ || relative != relative_) {
        SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
        relative_ = relative;
    }
    if (first_ || shown != shown_) {
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
        shown_ = shown;
    }
    first_ = false;
}
