/*
 * Turns a text script of "at FRAME ACTION" lines into a list of actions and plays them into Input
 * frame by frame. Parse checks each line as it reads it and throws InputScriptError with the file
 * name and line number at the first mistake, so Apply can run the actions without checking them
 * again. The list is sorted by frame and Apply walks it with a cursor that only moves forward, so
 * frames must be passed in rising order. Apply has to follow Input::BeginFrame, which would
 * otherwise wipe the clicks and look deltas it adds. Taps and holds carry over between calls.
 */
#include "engine/InputScript.h"

#include "services/DataFile.h"
#include "services/QuotedText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Scripts are written by hand or by tools; more than this is a wrong file.
constexpr size_t MAX_FILE_BYTES = size_t(64) << 20;

// A hold action's name is a view of one of these literals, which live as long as the program, so
// it needs no stored copy.
constexpr std::string_view AXES[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
// Movement axes are a stick's -1..1; look deltas are mouse counts a frame,
// and far past this they turn the view into nonsense (and positions into NaN).
constexpr float MAX_MOVE = 1.0f;
constexpr float MAX_LOOK = 1000.0f;
constexpr float MAX_PIXEL = 100000.0f;  // pointer spots, well past any screen

std::string Range(float limit) {
    auto text = [](float v) {
        std::string s = std::to_string(v);
        // std::to_string writes six decimals: "1000.000000" loses its zeros down to the dot, then
        // the dot itself, and leaves "1000". The dot shields the zeros of the whole part.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    };
    return text(-limit) + ".." + text(limit);
}
constexpr std::string_view BUTTONS[] = {"Jump", "AttackRay", "Kaptoball"};

// The words are views into `line`, so they are good only while the script text is. A carriage
// return counts as space, so files with CRLF line ends parse alike.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Joins the words from `from` up to but not including `to` with single spaces, so a run of spaces
// inside a name in the script shrinks to one.
std::string Join(const std::vector<std::string_view>& parts, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) {
        if (!out.empty()) out += ' ';
        out += parts[i];
    }
    return out;
}

bool ParseFrame(std::string_view s, int64_t& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word must be used up: "12x" stops early and fails, as do an empty word, a negative
    // number and one too large for 64 bits.
    return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

bool ParseFloat(std::string_view s, float& out) {
    // from_chars for float is missing from some standard libraries; strtof
    // on a copy is enough for script-sized input.
    std::string copy(s);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    // Refusing infinity and NaN here keeps the range checks in Parse sound, since a NaN compares
    // false with any limit and would pass them. "1e999" overflows to infinity and is refused too.
    return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}

}  // namespace

std::string_view InputScript::Control::ButtonName() const { return BUTTONS[button]; }

// Tries named buttons first, then mouse buttons, then keys. Button and mouse names must match
// exactly, while key names ignore case: "space" is a key, but "jump" is nothing.
bool InputScript::ParseControl(std::string_view name, Control& out) {
    for (const auto& b : BUTTONS) {
        if (name == b) {
            out.kind = Control::Kind::Button;
            // The loop runs by reference, so the address of `b` less the array's start is its
            // index: 1 for "AttackRay". ButtonName turns it back into the name.
            out.button = uint8_t(&b - BUTTONS);
            return true;
        }
    }
    if (name == "mouse0" || name == "mouse1") {
        out.kind = Control::Kind::Mouse;
        out.mouse = uint8_t(name[5] - '0');
        return true;
    }
    Key key;
    if (Input::ParseKey(name, key)) {
        out.kind = Control::Kind::Key;
        out.key = key;
        return true;
    }
    return false;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    std::string why;
    std::optional<std::string> text = ReadDataFile(file, MAX_FILE_BYTES, why);
    if (!text) throw InputScriptError(file.string() + ": " + why + " (the input script)");
    return Parse(*text, file.string());
}

InputScript InputScript::Parse(std::string_view text, const std::string& fileName) {
    InputScript script;
    // Owns the UI object names that actions view. Set nodes stay put as others are added, and
    // shared ownership keeps the views valid in copies of the script.
    script.names_ = std::make_shared<std::set<std::string, std::less<>>>();
    auto keep = [&](std::string_view name) -> std::string_view {
        auto it = script.names_->find(name);
        if (it == script.names_->end()) it = script.names_->emplace(name).first;
        return *it;
    };
    int lineNo = 0;
    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // A last line without a newline leaves the text empty, which ends the loop.
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        ++lineNo;
        // A comment may start anywhere in the line, so a UI object name containing '#' cannot be
        // written in a script.
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        auto words = Split(line);
        if (words.empty()) continue;

        // Throws, so the code after each check can rely on what was checked. Blank and comment
        // lines count too, which keeps the number true to the file.
        auto fail = [&](const std::string& why) {
            throw InputScriptError(fileName + ":" + std::to_string(lineNo) + ": " + why);
        };
        if (words[0] != "at") fail("expected \"at FRAME ACTION ...\", got " + QuotedText(words[0]));
        if (words.size() < 3) fail("expected \"at FRAME ACTION ...\"");
        // Tested before the action is added, so exactly MAX_ACTIONS are accepted and the next one
        // fails.
        if (script.actions_.size() == MAX_ACTIONS)
            fail("more than " + std::to_string(MAX_ACTIONS) + " actions");
        Action a{};
        a.line = lineNo;
        if (!ParseFrame(words[1], a.frame))
            fail("frame " + QuotedText(words[1]) + " is not a non-negative integer");
        std::string_view verb = words[2];
        size_t argc = words.size() - 3;

        if (verb == "hold") {
            a.kind = Action::Kind::Hold;
            if (argc < 2) fail("hold needs an axis and a value");
            // Axis names may have two words, so all between the verb and the last word is the
            // name: "at 10 hold Mouse X 5" gives "Mouse X" and 5.
            const std::string axis = Join(words, 3, words.size() - 1);
            auto known = std::find(std::begin(AXES), std::end(AXES), axis);
            if (known == std::end(AXES))
                fail("unknown axis " + QuotedText(axis) +
                     " (Horizontal, Vertical, Mouse X, Mouse Y)");
            a.name = *known;
            if (!ParseFloat(words.back(), a.value.x))
                fail("value " + QuotedText(words.back()) + " is not a number");
            float limit = a.name.starts_with("Mouse") ? MAX_LOOK : MAX_MOVE;
            if (std::abs(a.value.x) > limit)
                fail("value " + EscapedText(words.back()) + " for " + QuotedText(a.name) +
                     " is outside " + Range(limit));
        } else if (verb == "press" || verb == "release" || verb == "tap") {
            a.kind = verb == "press"     ? Action::Kind::Press
                     : verb == "release" ? Action::Kind::Release
                                         : Action::Kind::Tap;
            if (argc != 1)
                fail(std::string(verb) + " needs exactly one button, key or mouse0/mouse1");
            if (!ParseControl(words[3], a.control))
                fail("unknown button or key " + QuotedText(words[3]));
        } else if (verb == "look") {
            a.kind = Action::Kind::Look;
            if (argc != 2) fail("look needs DX and DY");
            if (!ParseFloat(words[3], a.value.x) || !ParseFloat(words[4], a.value.y))
                fail("look deltas must be numbers");
            if (std::abs(a.value.x) > MAX_LOOK || std::abs(a.value.y) > MAX_LOOK)
                fail("look deltas " + EscapedText(words[3]) + " " + EscapedText(words[4]) +
                     " are outside " + Range(MAX_LOOK));
        } else if (verb == "pointer") {
            // A spot in pixels, or the centre of a UI object drawn last frame.
            a.kind = Action::Kind::Pointer;
            if (argc < 1) fail("pointer needs X Y or a UI object name");
            // Two numbers make a spot; anything else is a name, so "Close Button" and even a lone
            // "5" name objects. A first word that did parse may leave a number in `value`, which
            // Apply ignores when there is a name.
            if (argc == 2 && ParseFloat(words[3], a.value.x) && ParseFloat(words[4], a.value.y)) {
                // The empty name is what tells Apply to use the pixel position.
                a.name = {};
                if (std::abs(a.value.x) > MAX_PIXEL || std::abs(a.value.y) > MAX_PIXEL)
                    fail("pointer " + EscapedText(words[3]) + " " + EscapedText(words[4]) +
                         " is outside " + Range(MAX_PIXEL));
            } else {
                a.name = keep(Join(words, 3, words.size()));
            }
        } else if (verb == "touch") {
            a.kind = Action::Kind::Touch;
            if (argc != 2 || !ParseFloat(words[3], a.value.x) || !ParseFloat(words[4], a.value.y))
                fail("touch needs X Y in pixels");
            if (a.value.x < 0 || a.value.y < 0 || a.value.x > MAX_PIXEL || a.value.y > MAX_PIXEL)
                fail("touch " + EscapedText(words[3]) + " " + EscapedText(words[4]) +
                     " is outside 0.." + std::to_string(int(MAX_PIXEL)));
        } else if (verb == "click") {
            a.kind = Action::Kind::Click;
            if (argc < 1) fail("click needs a UI object name");
            a.name = keep(Join(words, 3, words.size()));
        } else {
            fail("unknown action " + QuotedText(verb) +
                 " (hold, press, release, tap, look, pointer, click, touch)");
        }
        script.actions_.push_back(std::move(a));
    }
    // Lines may come in any frame order, but Apply needs them ascending. The stable sort keeps
    // actions of one frame as written, so a pointer move still precedes the press that follows it.
    std::stable_sort(script.actions_.begin(), script.actions_.end(),
                     [](const Action& x, const Action& y) { return x.frame < y.frame; });
    return script;
}

void InputScript::Set(Input& input, const Control& c, bool held) {
    switch (c.kind) {
        case Control::Kind::Button:
            // Sets the named state, not the bound key: pressing "Jump" leaves Key::Space reading
            // as up.
            input.SetButton(c.ButtonName(), held);
            break;
        case Control::Kind::Key:
            input.SetKey(c.key, held);
            break;
        case Control::Kind::Mouse:
            // As the device does: a free pointer presses where it is.
            if (input.cursorLocked)
                input.SetMouseButton(c.mouse, held);
            else
                input.PressPointer(c.mouse, held, input.mousePosition);
            break;
    }
}

void InputScript::Apply(Input& input, int64_t frame) {
    // Last call's taps are released before new actions run, so a tap lasts one frame, and tapping
    // the same control on the next frame counts as a fresh press.
    for (auto& c : taps_) Set(input, c, false);
    taps_.clear();
    // With "<=", actions of skipped frames run late instead of being lost.
    for (; next_ < actions_.size() && actions_[next_].frame <= frame; ++next_) {
        const Action& a = actions_[next_];
        switch (a.kind) {
            case Action::Kind::Hold:
                // A later hold on the same axis replaces the earlier one.
                holds_[a.name] = a.value.x;
                break;
            case Action::Kind::Press:
                Set(input, a.control, true);
                break;
            case Action::Kind::Release:
                Set(input, a.control, false);
                break;
            case Action::Kind::Tap:
                Set(input, a.control, true);
                taps_.push_back(a.control);
                break;
            case Action::Kind::Look:
                // Added straight to the axes, past AddLook, so the player's look scale and
                // inversion do not alter a script's run.
                input.AddAxis("Mouse X", a.value.x);
                input.AddAxis("Mouse Y", a.value.y);
                break;
            case Action::Kind::Pointer:
                // Input::UiCenter knows only what was drawn last frame. If the object was not
                // there, the pointer stays put and the miss is recorded.
                if (a.name.empty())
                    input.mousePosition = a.value;
                else if (std::optional<glm::vec2> at = input.UiCenter(a.name))
                    input.mousePosition = *at;
                else
                    input.MissPointer(std::string(a.name));
                break;
            case Action::Kind::Click:
                input.Click(std::string(a.name));
                break;
            case Action::Kind::Touch:
                // Reported as ended: the touch layer takes it for a tap, and
                // the next frame forgets it, as it does a device's finger.
                input.touches.push_back({nextFingerId_--, a.value, {0, 0}, Touch::Phase::Ended});
                break;
        }
    }
    // Holds override the device every frame; a hold of 0 hands the axis back.
    for (auto it = holds_.begin(); it != holds_.end();) {
        // Written even when the value is 0 and the entry is about to go: BeginFrame leaves set
        // axes alone, so the old value would otherwise stick.
        input.SetAxis(it->first, it->second);
        it = it->second == 0 ? holds_.erase(it) : std::next(it);
    }
}
