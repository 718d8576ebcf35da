#include "ui/InputWording.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "ui/UiText.h"

void InputWording::Apply() {
    if (auto* text = gameObject().GetComponent<UiText>())
        text->text = engine().input.touchControlsShown ? touch : keys;
}
