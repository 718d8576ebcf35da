/*
 * Keeps the state of named axes, buttons, keys and mouse buttons for polling. BeginFrame drops the
 * press edges and per-frame deltas, the setters then record new events, and the getters read the
 * result. Held flags and SetAxis values carry over between frames.
 */
#include "platform/Input.h"

#include <cstring>

namespace {
// Indexed by Key, so the order has to follow the enum; the assertion below compares only the
// counts and would pass two swapped names.
constexpr const char* kKeyNames[] = {"Escape", "Tab",   "E", "LeftControl", "RightControl", "W",
                                     "A",      "S",     "D", "Up",          "Down",         "Left",
                                     "Right",  "Space", "F", "Q",           "F2",           "F3"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == size_t(Key::Count));
}  // namespace

float Input::GetAxis(std::string_view name) const {
    // A lasting 0.5 plus a delta of 0.2 reads 0.7; a name in neither map reads 0.
    float v = 0;
    if (auto it = axes_.find(name); it != axes_.end()) v += it->second;
    if (auto it = deltaAxes_.find(name); it != deltaAxes_.end()) v += it->second;
    return v;
}

bool Input::GetButton(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held;
}

bool Input::GetButtonDown(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.down;
}

void Input::BeginFrame() {
    for (auto& [name, s] : buttons_) s.down = false;
    for (auto& s : keys_) s.down = false;
    for (auto& s : mouse_) s.down = false;
    deltaAxes_.clear();
}

void Input::SetAxis(std::string_view name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), 0.0f).first;
    it->second = value;
}

void Input::AddAxis(std::string_view name, float delta) {
    auto it = deltaAxes_.find(name);
    if (it == deltaAxes_.end()) it = deltaAxes_.emplace(std::string(name), 0.0f).first;
    it->second += delta;
}

void Input::SetButton(std::string_view name, bool held) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), State{}).first;
    // Press sets down only on the change from released to held, so repeating true gives no second
    // press.
    Press(it->second, held);
}

// The match is exact and case-sensitive; on failure out keeps its value.
bool Input::ParseKey(std::string_view name, Key& out) {
    for (size_t i = 0; i < size_t(Key::Count); ++i)
        if (name == kKeyNames[i]) {
            out = Key(i);
            return true;
        }
    return false;
}

const char* Input::KeyName(Key key) {
    return size_t(key) < size_t(Key::Count) ? kKeyNames[size_t(key)] : "?";
}
