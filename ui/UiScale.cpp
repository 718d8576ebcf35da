/*
 * Bounds the display density by the window's short side: 1080 pixels allow a scale from 1.8 to 3.
 */
#include "ui/UiScale.h"

#include <algorithm>

namespace UiScale {

float For(glm::vec2 screen, float density) {
    const float shortSide = std::max(1.0f, std::min(screen.x, screen.y));
    const float lo = shortSide / MAX_SHORT_SIDE_UNITS;
    const float hi = shortSide / MIN_SHORT_SIDE_UNITS;
    // Written as a negation so that NaN also becomes 1.
    if (!(density > 0)) density = 1;
    return std::clamp(density, lo, hi);
}

}  // namespace UiScale
