/*
 * Hashes the four corners of the cell around a point through a fixed table, takes a gradient value
 * at each and blends them. The pattern repeats every 256 units on both axes.
 */
#include "services/Noise.h"

#include <cmath>
#include <cstdint>

namespace {
// Fixed permutation so that the same coordinates always give the same value.
struct Perm {
    // The 256 values are stored twice: p[xi] + yi + 1 reaches at most 255 + 255 + 1 = 511, so
    // look-ups need no wrapping.
    uint8_t p[512];
    Perm() {
        uint8_t base[256];
        for (int i = 0; i < 256; ++i) base[i] = uint8_t(i);
        // The start must not be zero, which the shifts below would keep at zero. Another start
        // gives another shuffle and so different noise everywhere.
        uint32_t s = 0x9e3779b9u;
        for (int i = 255; i > 0; --i) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            int j = int(s % uint32_t(i + 1));
            uint8_t t = base[i];
            base[i] = base[j];
            base[j] = t;
        }
        for (int i = 0; i < 512; ++i) p[i] = base[i & 255];
    }
};
const Perm kPerm;

// The slope is zero at 0 and 1, so neighbouring cells join without a crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}
}  // namespace

float PerlinNoise(float x, float y) {
    float fx = std::floor(x), fy = std::floor(y);
    // Floor and mask also work below zero: x = -0.25 gives fx = -1, xi = 255 and dx = 0.75.
    int xi = int(int64_t(fx) & 255), yi = int(int64_t(fy) & 255);
    float dx = x - fx, dy = y - fy;
    float u = Fade(dx), v = Fade(dy);
    const uint8_t* p = kPerm.p;
    int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
    int ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    float n = Lerp(Lerp(Grad(aa, dx, dy), Grad(ba, dx - 1, dy), u),
                   Lerp(Grad(ab, dx, dy - 1), Grad(bb, dx - 1, dy - 1), u), v);
    // n lies within about [-1, 1]; map to about [0, 1].
    float r = 0.5f + 0.5f * n;
    return r < 0 ? 0 : (r > 1 ? 1 : r);
}
