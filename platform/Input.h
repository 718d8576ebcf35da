#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>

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
    Count
};

// The touch-controls layer as the game sees it: named axes, buttons, keys
// and mouse buttons, each button answering "held" and "went down this frame".
class Input {
public:
    float GetAxis(std::string_view name) const;   // "Horizontal", "Vertical", "Mouse X", "Mouse Y"
    bool GetButton(std::string_view name) const;  // "Jump", "AttackRay", "Kaptoball"
    bool GetButtonDown(std::string_view name) const;
    bool GetKey(Key key) const { return keys_[size_t(key)].held; }
    bool GetKeyDown(Key key) const { return keys_[size_t(key)].down; }
    bool GetMouseButton(int b) const { return b >= 0 && b < 3 && mouse_[b].held; }
    bool GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouse_[b].down; }

    bool cursorVisible = true;
    bool cursorLocked = false;

    // Backend side: call BeginFrame once per frame before feeding events.
    void BeginFrame();
    void SetAxis(std::string_view name, float value);
    void AddAxis(std::string_view name, float delta);  // look deltas accumulate per frame
    void SetButton(std::string_view name, bool held);
    void SetKey(Key key, bool held) { Press(keys_[size_t(key)], held); }
    void SetMouseButton(int b, bool held) {
        if (b >= 0 && b < 3) Press(mouse_[b], held);
    }

    static bool ParseKey(std::string_view name, Key& out);
    static const char* KeyName(Key key);

private:
    struct State {
        bool held = false;
        bool down = false;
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
};
