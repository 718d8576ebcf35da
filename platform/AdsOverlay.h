#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/Gui.h"

// What the stand-in ad panel shows in one frame.
struct AdOverlayView {
    int type = 0;
    float progress = 0;  // 0..1 of the ad's length
    double secondsLeft = 0;
    bool canClose = false;
    double skipIn = 0;  // seconds until a skippable video can be skipped
};

// Where the panel's parts sit on a screen of the given size.
struct AdOverlayLayout {
    GuiRect screen;
    GuiRect closeButton;  // top right
    GuiRect bar;          // progress along the bottom
};

AdOverlayLayout LayoutAdOverlay(glm::vec2 screen);
std::string AdCloseLabel(const AdOverlayView& view);
// Draws over everything else in the current GUI frame.
void DrawAdOverlay(const AdOverlayView& view, glm::vec2 screen);
