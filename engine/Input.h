#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

// Keys the game reads. Backends and input scripts map their events onto these.
enum class Key {
    Escape,
    Tab,
    E,
    LeftControl,
    RightControl,
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    Space,
    F,
    Q,
    F2,
    F3,
    // The number row, for the quick slots.
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    B,  // the bag
    Count
};

// One finger on the screen, in pixels from the top left.
struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended };
    int64_t id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};  // movement since the last frame
    Phase phase = Phase::Began;
};

class Input;

// The on-screen controls: turns this frame's fingers into axes and buttons.
// The engine calls it after the device's events and the scripted input,
// before any component runs.
class TouchLayer {
public:
    virtual ~TouchLayer() = default;
    virtual void ApplyTouches(Input& input, glm::vec2 screenSize) = 0;
};

// The touch-controls layer as the game sees it: named axes, buttons, keys
// and mouse buttons, each button answering "held" and "went down this frame".
// Desktop keys are bound here: WASD and arrows add to "Horizontal" and
// "Vertical", Space, F and Q answer for "Jump", "AttackRay" and "Kaptoball".
class Input {
public:
    // The game turns the view this many degrees per unit of look axis.
    static constexpr float LOOK_DEGREES_PER_UNIT = 5.0f;
    // The player's look settings: each source's deltas are scaled by its
    // own factor as they are added; `invert` turns vertical look round.
    struct LookScale {
        float mouse = 1, touch = 1, stick = 1;
        bool invert = false;
    };
    enum class LookSource { Mouse, Touch, Stick };
    LookScale look;
    // Adds a look delta (axis units, +y up) from one source, scaled and inverted as set.
    void AddLook(LookSource source, glm::vec2 delta);

    float GetAxis(std::string_view name) const;   // "Horizontal", "Vertical", "Mouse X", "Mouse Y"
    bool GetButton(std::string_view name) const;  // "Jump", "AttackRay", "Kaptoball"
    bool GetButtonDown(std::string_view name) const;
    bool GetKey(Key key) const { return !dropped_ && keys_[size_t(key)].held; }
    bool GetKeyDown(Key key) const { return !dropped_ && keys_[size_t(key)].down; }
    bool GetMouseButton(int b) const { return !dropped_ && b >= 0 && b < 3 && mouse_[b].held; }
    bool GetMouseButtonDown(int b) const { return !dropped_ && b >= 0 && b < 3 && mouse_[b].down; }
    // The device's button even while the game's input is dropped: the GUI's
    // own pointer (an ad's close button) still answers it.
    bool PointerButtonHeld(int b) const { return b >= 0 && b < 3 && mouse_[b].held; }
    // Went down this frame, and not as a pointer press on the UI: what the
    // world may act on.
    bool GetWorldClick(int b) const { return GetMouseButtonDown(b) && !mouse_[b].onUi; }

    bool cursorVisible = true;
    bool cursorLocked = false;

    // Pointer in pixels from the top left; fingers down this frame.
    glm::vec2 mousePosition{0.0f};
    std::vector<Touch> touches;
    TouchLayer* touchLayer = nullptr;  // the active touch-controls component, if any
    // On-screen controls are drawn once a finger was seen (or forced on).
    bool touchControlsShown = false;

    // Engine side: BeginFrame once per frame, before the backend feeds events.
    void BeginFrame();
    // For the rest of this frame axes, buttons, keys and mouse buttons read
    // as untouched (held states come back next frame); named clicks stay.
    void DropGameInput() { dropped_ = true; }
    bool gameInputDropped() const { return dropped_; }
    void SetAxis(std::string_view name, float value);
    void AddAxis(std::string_view name, float delta);  // look deltas accumulate per frame
    void SetButton(std::string_view name, bool held);
    void SetKey(Key key, bool held) { Press(keys_[size_t(key)], held); }
    // A button pressed by a control that has no place on the screen (a
    // locked pointer, a touch pad, a gamepad shoulder).
    void SetMouseButton(int b, bool held) {
        if (b < 0 || b >= 3) return;
        if (held && !mouse_[b].held) mouse_[b].onUi = false;
        Press(mouse_[b], held);
    }
    // A free pointer's button at `position`: a press that lands on the UI
    // drawn last frame belongs to the UI.
    void PressPointer(int b, bool held, glm::vec2 position);

    // Scripted presses of retained-UI buttons by object name, for this frame.
    void Click(std::string objectName) { clicks_.push_back({std::move(objectName), false}); }
    // True once per queued click of `objectName`; the button that asks claims it.
    bool ClaimClick(std::string_view objectName);
    // Clicks of the current frame nothing claimed (read before BeginFrame).
    std::vector<std::string> UnclaimedClicks() const;
    // Scripted pointer moves onto a UI object that was not drawn (this frame's).
    void MissPointer(std::string objectName) { pointerMisses_.push_back(std::move(objectName)); }
    const std::vector<std::string>& PointerMisses() const { return pointerMisses_; }

    // Screen rectangles (x, y, w, h) of retained-UI buttons drawn this frame,
    // so that the touch layer leaves fingers on them alone next frame.
    void AddUiHitRect(const glm::vec4& rect, std::string name = {}) {
        uiRects_.push_back({rect, std::move(name)});
    }
    bool OverUi(const glm::vec2& p) const;
    // A panel over the game (pause, bag, a window) was drawn this frame; the
    // touch layer then keeps only its menu pads. Read: as of last frame.
    void ShowPanel() { panel_ = true; }
    bool panelShown() const { return lastPanel_; }
    // A panel that covers and blocks all other UI was drawn this frame (its
    // object, only ever compared); read: as of last frame.
    void ShowModal(const void* panel) { modal_ = panel; }
    const void* modalPanel() const { return lastModal_; }
    // Names of the UI rectangles drawn so far this frame (after a frame: that frame's).
    std::vector<std::string> UiDrawn() const;
    // The centre of the named UI rectangle drawn last frame, if there was one.
    std::optional<glm::vec2> UiCenter(std::string_view name) const;
    // An immediate-mode window held the pointer in the last GUI frame (backends set it).
    bool guiHoldsPointer = false;

    static bool ParseKey(std::string_view name, Key& out);
    static const char* KeyName(Key key);
    // The desktop key that also drives a named button (Space for "Jump").
    static std::optional<Key> ButtonKey(std::string_view button);

private:
    float KeyAxis(std::string_view name) const;
    struct State {
        bool held = false;
        bool down = false;
        bool onUi = false;  // mouse buttons: the last press landed on the UI
    };
    struct UiHitRect {
        glm::vec4 rect;
        std::string name;
    };
    struct PendingClick {
        std::string name;
        bool claimed;
    };
    static void Press(State& s, bool held) {
        if (held && !s.held) s.down = true;
        s.held = held;
    }
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, float, std::less<>> deltaAxes_;  // reset each frame
    std::map<std::string, State, std::less<>> buttons_;
    std::array<State, size_t(Key::Count)> keys_{};
    std::array<State, 3> mouse_{};
    std::vector<PendingClick> clicks_;
    std::vector<std::string> pointerMisses_;
    std::vector<UiHitRect> uiRects_, lastUiRects_;
    bool panel_ = false, lastPanel_ = false;
    bool dropped_ = false;
    const void* modal_ = nullptr;
    const void* lastModal_ = nullptr;
};
