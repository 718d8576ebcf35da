#pragma once
#include "engine/Component.h"

// On the child that holds a creature's model: whether a camera sees it.
class Visible : public Component {
public:
    bool visible = false;
    void OnBecameVisible() override { visible = true; }
    void OnBecameInvisible() override { visible = false; }
};
