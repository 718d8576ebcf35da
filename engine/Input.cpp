/*
 * Merges desktop keys, axes and buttons set by name, pointer presses and UI reports into one state
 * that game code polls each frame. BeginFrame must come first: it clears the last frame's press
 * edges, deltas and queued clicks and sets its UI rectangles aside; devices and scripts then
 * write, and components read. A pointer press is tested against the rectangles of the frame
 * before, as this frame's are still to be drawn. Held states and set axes persist until something
 * changes them.
 */
#include "engine/Input.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

// Indexed by Key, so the order must follow the enum: ParseKey casts a position back to a Key, so
// "tab", found at index 1, becomes Key::Tab.
constexpr std::array<const char*, size_t(Key::Count)> KEY_NAMES = {
    "Escape", "Tab",  "E",     "LeftControl", "RightControl",
    "W",      "A",    "S",     "D",           "Up",
    "Down",   "Left", "Right", "Space",       "F",
    "Q",      "F2",   "F3",    "1",           "2",
    "3",      "4",    "5",     "6",           "7",
    "8",      "9",    "B",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for a negative char other than EOF.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Desktop bindings live here rather than in a backend so that scripted key
// presses move the player exactly as the keyboard does.
std::optional<Key> Input::ButtonKey(std::string_view button) {
    if (button == "Jump") return Key::Space;
    if (button == "AttackRay") return Key::F;
    if (button == "Kaptoball") return Key::Q;
    return std::nullopt;
}

float Input::KeyAxis(std::string_view name) const {
    // Either key of a pair counts once, so D with Right still gives 1, while D with A cancels to
    // 0.
    auto held = [&](Key a, Key b) { return GetKey(a) || GetKey(b); };
    if (name == "Horizontal")
        return float(held(Key::D, Key::Right)) - float(held(Key::A, Key::Left));
    if (name == "Vertical") return float(held(Key::W, Key::Up)) - float(held(Key::S, Key::Down));
    return 0;
}

float Input::GetAxis(std::string_view name) const {
    if (dropped_) return 0;
    float value = KeyAxis(name);
    if (auto it = axes_.find(name); it != axes_.end()) value += it->second;
    // W held with a stick at 0.5 sums to 1.5 and is cut to 1. Other axes stay unclamped, because
    // look values may exceed 1.
    if (name == "Horizontal" || name == "Vertical") value = std::clamp(value, -1.0f, 1.0f);
    if (auto it = deltaAxes_.find(name); it != deltaAxes_.end()) value += it->second;
    return value;
}

bool Input::GetButton(std::string_view name) const {
    if (dropped_) return false;
    // The bound key and the state set by name are joined by "or", so letting go of one does not
    // release the other.
    if (auto key = ButtonKey(name); key && GetKey(*key)) return true;
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held;
}

bool Input::GetButtonDown(std::string_view name) const {
    if (dropped_) return false;
    if (auto key = ButtonKey(name); key && GetKeyDown(*key)) return true;
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.down;
}

void Input::BeginFrame() {
    dropped_ = false;
    for (auto& [name, s] : buttons_) s.down = false;
    for (auto& s : keys_) s.down = false;
    for (auto& s : mouse_) s.down = false;
    for (auto& [name, v] : deltaAxes_) v = 0;
    clicks_.clear();
    pointerMisses_.clear();
    // The swap comes before the clear, so that OverUi and UiCenter see the whole finished frame
    // while the new one gathers its own list.
    lastUiRects_.swap(uiRects_);
    uiRects_.clear();
    lastPanel_ = panel_;
    panel_ = false;
    lastModal_ = modal_;
    modal_ = nullptr;
    // Ended fingers were reported for one frame; the rest carry over as still.
    std::erase_if(touches, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (auto& t : touches) {
        t.phase = Touch::Phase::Stationary;
        t.delta = glm::vec2(0.0f);
    }
}

void Input::SetAxis(std::string_view name, float value) {
    if (auto it = axes_.find(name); it != axes_.end())
        it->second = value;
    else
        axes_.emplace(std::string(name), value);
}

void Input::AddAxis(std::string_view name, float delta) {
    if (auto it = deltaAxes_.find(name); it != deltaAxes_.end())
        it->second += delta;
    else
        deltaAxes_.emplace(std::string(name), delta);
}

void Input::AddLook(LookSource source, glm::vec2 delta) {
    const float scale = source == LookSource::Mouse   ? look.mouse
                        : source == LookSource::Touch ? look.touch
                                                      : look.stick;
    // With look.touch at 0.5 and invert on, a touch delta of (4, 2) adds 2 to "Mouse X" and -1 to
    // "Mouse Y".
    AddAxis("Mouse X", delta.x * scale);
    AddAxis("Mouse Y", delta.y * scale * (look.invert ? -1.0f : 1.0f));
}

void Input::SetButton(std::string_view name, bool held) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), State{}).first;
    Press(it->second, held);
}

bool Input::ClaimClick(std::string_view objectName) {
    for (auto& c : clicks_) {
        // Skipping claimed entries lets two queued clicks of one name answer two separate calls.
        if (!c.claimed && c.name == objectName) {
            c.claimed = true;
            return true;
        }
    }
    return false;
}

std::vector<std::string> Input::UnclaimedClicks() const {
    std::vector<std::string> out;
    for (auto& c : clicks_)
        if (!c.claimed) out.push_back(c.name);
    return out;
}

bool Input::OverUi(const glm::vec2& p) const {
    for (auto& [r, name] : lastUiRects_)
        if (p.x >= r.x && p.y >= r.y && p.x < r.x + r.z && p.y < r.y + r.w) return true;
    return false;
}

std::vector<std::string> Input::UiDrawn() const {
    std::vector<std::string> out;
    for (auto& r : uiRects_)
        if (!r.name.empty()) out.push_back(r.name);
    return out;
}

std::optional<glm::vec2> Input::UiCenter(std::string_view name) const {
    // The last drawn wins: it lies on top.
    for (auto it = lastUiRects_.rbegin(); it != lastUiRects_.rend(); ++it)
        if (it->name == name)
            return glm::vec2(it->rect.x + it->rect.z / 2, it->rect.y + it->rect.w / 2);
    return std::nullopt;
}

void Input::PressPointer(int b, bool held, glm::vec2 position) {
    mousePosition = position;
    if (b < 0 || b >= 3) return;
    // Decided only as the button goes down: a drag that starts on the UI stays the UI's when it
    // leaves it, and one begun in the world stays the world's.
    if (held && !mouse_[b].held) mouse_[b].onUi = guiHoldsPointer || OverUi(position);
    Press(mouse_[b], held);
}

bool Input::ParseKey(std::string_view name, Key& out) {
    for (size_t i = 0; i < KEY_NAMES.size(); ++i) {
        if (SameIgnoringCase(name, KEY_NAMES[i])) {
            out = Key(i);
            return true;
        }
    }
    return false;
}

const char* Input::KeyName(Key key) {
    return size_t(key) < KEY_NAMES.size() ? KEY_NAMES[size_t(key)] : "?";
}
