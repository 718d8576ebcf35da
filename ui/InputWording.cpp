#include "ui/InputWording.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "ui/UiText.h"

void InputWording::Apply() {
    auto* text = gameObject().GetComponent<UiText>();
    if (!text) return;
    const std::string& words = engine().input.touchControlsShown ? touch : keys;
    if (text->text != words) text->text = words;  // no copy on the frames it stays
}
