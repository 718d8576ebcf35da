#pragma once
#include <glm/glm.hpp>

// One scale for every box, font, margin and touch control of the UI. Layouts
// are written in units of about one density-independent pixel (dp); the
// scale turns them into screen pixels. It follows the display's density,
// bounded so that the window's short side always holds between
// MIN_SHORT_SIDE_UNITS and MAX_SHORT_SIDE_UNITS units: every layout is drawn to
// fit the smaller figure, and large desktop windows do not show tiny UI.
namespace UiScale {

constexpr float MIN_SHORT_SIDE_UNITS = 360.0f;
constexpr float MAX_SHORT_SIDE_UNITS = 600.0f;
// Density-independent pixels are defined against this many dots per inch.
#ifdef __ANDROID__
constexpr float BASE_DPI = 160.0f;
#else
constexpr float BASE_DPI = 96.0f;
#endif

// Pixels per unit for a screen of `screen` pixels whose display has
// `density` pixels per dp (1 when unknown).
float For(glm::vec2 screen, float density);

}  // namespace UiScale
