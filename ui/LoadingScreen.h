#pragma once
#include <string>

#include "engine/Component.h"

// The loading screen: a full-screen panel with a title and a progress line,
// drawn over everything while its object is active. While any is active the
// window runs without vertical sync so the load goes as fast as it can.
class LoadingScreen : public Component {
public:
    std::string title = "Vexlings";
    std::string progressText = "Loading...";
    float progress = -1;  // 0..1 draws a bar; below 0 draws none

    void OnGUI() override;
};
