#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"

// A malformed script line: what() is "FILE:LINE: reason" on one line.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Scripted input for unattended runs, one action per line:
//   at FRAME hold AXIS VALUE      axis value from that frame on (0 hands it back)
//   at FRAME press NAME           held until released
//   at FRAME release NAME
//   at FRAME tap NAME             down for one frame
//   at FRAME look DX DY           look deltas for one frame
//   at FRAME pointer X Y          moves the pointer to pixel (X, Y) from the top left
//   at FRAME pointer OBJECT-NAME  ... or onto that UI object as drawn last frame
//   at FRAME click OBJECT-NAME    presses that retained-UI button
//   at FRAME touch X Y            a finger down and up at pixel (X, Y) within the frame
// NAME is a button ("Jump", "AttackRay", "Kaptoball"), a key or mouse0/mouse1;
// a mouse button pressed while the pointer is free presses where the pointer is.
// Everything after '#' is a comment.
class InputScript {
public:
    // A control a script can press: a named button, a key or a mouse button.
    // Small, like Action: a long script holds a million of them.
    struct Control {
        enum class Kind : uint8_t { Button, Key, Mouse } kind = Kind::Button;
        uint8_t button = 0;  // into the button names
        uint8_t mouse = 0;
        Key key = Key::Escape;
        std::string_view ButtonName() const;
    };
    struct Action {
        int64_t frame = 0;
        int32_t line = 0;
        enum class Kind : uint8_t { Hold, Press, Release, Tap, Look, Pointer, Click, Touch } kind;
        Control control;        // press, release, tap
        std::string_view name;  // hold: the axis; click, pointer: the object
        glm::vec2 value{0};     // hold: x; look: (dx, dy); pointer, touch: the spot
    };
    // A script is refused past this many actions, as past its bytes.
    static constexpr size_t MAX_ACTIONS = size_t(1) << 20;

    static InputScript Load(const std::filesystem::path& file);
    // `fileName` only names the source in error messages.
    static InputScript Parse(std::string_view text, const std::string& fileName);
    static bool ParseControl(std::string_view name, Control& out);

    // Once per frame after the device's events: plays the actions up to
    // `frame` (the engine's frame count) and ends last frame's taps.
    void Apply(Input& input, int64_t frame);

    const std::vector<Action>& actions() const { return actions_; }
    bool finished() const { return next_ >= actions_.size() && taps_.empty(); }

private:
    static void Set(Input& input, const Control& c, bool held);

    std::vector<Action> actions_;  // by frame, file order within a frame
    // The names actions point into, each once; shared by copies.
    std::shared_ptr<std::set<std::string, std::less<>>> names_;
    size_t next_ = 0;
    std::map<std::string_view, float> holds_;  // axis names are static
    std::vector<Control> taps_;                // released on the next frame
    int64_t nextFingerId_ = FIRST_FINGER_ID;
    // Below any device's finger ids, which count up from 0.
    static constexpr int64_t FIRST_FINGER_ID = -1;
};
