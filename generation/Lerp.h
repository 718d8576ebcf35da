#pragma once
#include <algorithm>

// Linear interpolation with the fraction clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
