#pragma once
#include <string>

#include "engine/Component.h"

// Words for the controls in use: the UiText on the same object reads `keys`
// with a keyboard and `touch` once the on-screen controls show.
class InputWording : public Component {
public:
    std::string keys;   // scene data
    std::string touch;  // scene data

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};
