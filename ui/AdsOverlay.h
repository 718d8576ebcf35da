#pragma once
#include <string>

#include <glm/glm.hpp>

#include "ui/Gui.h"

// What the stand-in ad panel shows in one frame.
struct AdOverlayView {
    int type = 0;
    float progress = 0;  // 0..1 of the ad's length
    double secondsLeft = 0;
    bool canClose = false;
    double skipIn = 0;  // seconds until a skippable video can be skipped
};

// Where the panel's parts sit: the backdrop covers the screen, the rest
// lies in its safe area, sized in layout units.
struct AdOverlayLayout {
    GuiRect screen;
    GuiRect closeButton;                     // top right
    GuiRect bar;                             // progress along the bottom
    GuiRect tag;                             // the "Ad" mark, top left
    GuiRect title, kind, countdown, footer;  // lines of text, full width
    float scale = 1;
};
// Text heights of the lines above, in GUI font heights.
constexpr float AD_TITLE_TEXT = 3.5f, AD_KIND_TEXT = 1.5f, AD_FOOTER_TEXT = 0.9f;

AdOverlayLayout LayoutAdOverlay(glm::vec2 screen, const GuiRect& safe, float scale);
// At the scale of a display of ordinary density.
AdOverlayLayout LayoutAdOverlay(glm::vec2 screen);
std::string AdCloseLabel(const AdOverlayView& view);
std::string AdKindText(const AdOverlayView& view);
std::string AdCountdownText(const AdOverlayView& view);
constexpr const char* AD_FOOTER = "A stand-in ad - nothing is fetched or tracked";
// Draws over everything else in the current GUI frame.
void DrawAdOverlay(const AdOverlayView& view, glm::vec2 screen);
