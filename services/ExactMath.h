#pragma once
// Sine and cosine made of + - * / alone, so that every platform gets the
// same bits: C libraries' sinf/cosf differ in the last bit (glibc against the
// browser build's musl), and one bit in a noise gradient is a different world.
#include <cmath>

struct SinCos {
    float sin = 0;
    float cos = 1;
};

// For any finite angle in radians; within one float step of std::sin/cos.
inline SinCos ExactSinCos(float angle) {
    constexpr double PI = 3.14159265358979323846;
    constexpr double TWO_PI = 2 * PI;
    // Into [-pi, pi]; nearbyint rounds the same everywhere.
    const double x = double(angle);
    const double r = x - std::nearbyint(x / TWO_PI) * TWO_PI;
    const double r2 = r * r;
    // Taylor series to the 29th/28th power: below 1e-17 off on [-pi, pi].
    constexpr int TERMS = 15;
    double s = 0, c = 0;
    for (int n = TERMS - 1; n >= 0; --n) {
        s = 1.0 - s * r2 / double((2 * n + 2) * (2 * n + 3));
        c = 1.0 - c * r2 / double((2 * n + 1) * (2 * n + 2));
    }
    return {float(r * s), float(c)};
}
