#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class GameObject;

// A button of the retained UI bound to a named operation: a press sends
// `operation` as a message to `target`, or, without one, to its own object
// and then up its parents until someone handles it. Pressed by a click or
// tap inside its UiRect, or by an input script's "click OBJECT-NAME".
class UiButton : public Component {
public:
    std::string operation;
    Ref<GameObject> target;
    std::function<void()> onClick;  // for buttons built in code
    std::string label;
    // Drawn instead of the label's text (the label still names the button):
    // a plus a thumb can see, where a "+" glyph is a few pixels high.
    enum class Icon { None, Plus };
    Icon icon = Icon::None;
    // Drawn behind the label unless the object has a UiImage of its own.
    glm::vec4 color{0.18f, 0.22f, 0.3f, 0.9f};

    void Press();
    int pressCount() const { return presses_; }

    void Update() override;  // scripted clicks
    void OnGUI() override;   // drawing and pointer presses
    // Under a modal panel drawn last frame, so presses go nowhere.
    bool Covered() const;

private:
    int presses_ = 0;
};
