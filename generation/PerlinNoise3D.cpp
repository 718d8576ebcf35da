/*
 * Turns a point into a smooth pseudo-random value by blending the eight corners of its lattice
 * cell. The constructor fills the gradient table once, and sampling only reads it. For each corner
 * a hash picks a gradient, which is dotted with the offset from that corner; seven interpolations
 * then merge the eight results.
 */
#include "generation/PerlinNoise3D.h"

#include <cmath>

#include "generation/Lerp.h"
#include "services/ExactMath.h"
#include "services/Random.h"

namespace {

// Fixed, so that the lattice hash is the same for every instance; only the
// gradients are random.
constexpr std::array<int16_t, 256> PERMUTATION = {
    225, 155, 210, 108, 175, 199, 221, 144, 203, 116, 70,  213, 69,  158, 33,  252, 5,   82,  173,
    133, 222, 139, 174, 27,  9,   71,  90,  246, 75,  130, 91,  191, 169, 138, 2,   151, 194, 235,
    81,  7,   25,  113, 228, 159, 205, 253, 134, 142, 248, 65,  224, 217, 22,  121, 229, 63,  89,
    103, 96,  104, 156, 17,  201, 129, 36,  8,   165, 110, 237, 117, 231, 56,  132, 211, 152, 20,
    181, 111, 239, 218, 170, 163, 51,  172, 157, 47,  80,  212, 176, 250, 87,  49,  99,  242, 136,
    189, 162, 115, 44,  43,  124, 94,  150, 16,  141, 247, 32,  10,  198, 223, 255, 72,  53,  131,
    84,  57,  220, 197, 58,  50,  208, 11,  241, 28,  3,   192, 62,  202, 18,  215, 153, 24,  76,
    41,  15,  179, 39,  46,  55,  6,   128, 167, 23,  188, 106, 34,  187, 140, 164, 73,  112, 182,
    244, 195, 227, 13,  35,  77,  196, 185, 26,  200, 226, 119, 31,  123, 168, 125, 249, 68,  183,
    230, 177, 135, 160, 180, 12,  1,   243, 148, 102, 166, 38,  238, 251, 37,  240, 126, 64,  74,
    161, 40,  184, 149, 171, 178, 101, 66,  29,  59,  146, 61,  254, 107, 42,  86,  154, 4,   236,
    232, 120, 21,  233, 209, 45,  98,  193, 114, 78,  19,  206, 14,  118, 127, 48,  79,  147, 85,
    30,  207, 219, 54,  88,  234, 190, 122, 95,  67,  143, 109, 137, 214, 145, 93,  92,  100, 245,
    0,   216, 186, 60,  83,  105, 97,  204, 52,
};

constexpr float TWO_PI = 6.2831855f;

}  // namespace

PerlinNoise3D::PerlinNoise3D(float scale, Random& random) : perm(PERMUTATION), scale(scale) {
    for (auto& g : gradients) {
        // A uniform height and a uniform angle spread the directions evenly over the unit sphere.
        // `r` is the circle's radius at that height: z = 0.6 gives r = 0.8. The height is drawn
        // before the angle, and swapping the draws changes the noise for a seed.
        const float z = 1.0f - 2.0f * random.Value();
        const float r = std::sqrt(1.0f - z * z);
        const float theta = TWO_PI * random.Value();
        // Not std::sin/cos: the gradients must be the same on every platform.
        const SinCos t = ExactSinCos(theta);
        g = glm::vec3(r * t.cos, r * t.sin, z);
    }
}

float PerlinNoise3D::PerlinNoise(float x, float y, float z) const {
    // Floor, not a plain cast, keeps the fraction in 0..1 below zero: -0.3 gives cell -1 and
    // fraction 0.7. The hash masks with 255, so negative cells are valid and the lattice repeats
    // every 256 cells.
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const int iz = static_cast<int>(std::floor(z));
    const float fx0 = x - ix, fy0 = y - iy, fz0 = z - iz;
    const float fx1 = fx0 - 1.0f, fy1 = fy0 - 1.0f, fz1 = fz0 - 1.0f;
    const float wx = Smooth(fx0), wy = Smooth(fy0), wz = Smooth(fz0);

    // Blend along x, then y, then z. On a lattice point the offset and all weights are 0, so the
    // result is 0 and `Noise` returns 0.5.
    float a = Lerp(Lattice(ix, iy, iz, fx0, fy0, fz0), Lattice(ix + 1, iy, iz, fx1, fy0, fz0), wx);
    float b = Lerp(Lattice(ix, iy + 1, iz, fx0, fy1, fz0),
                   Lattice(ix + 1, iy + 1, iz, fx1, fy1, fz0), wx);
    const float low = Lerp(a, b, wy);

    a = Lerp(Lattice(ix, iy, iz + 1, fx0, fy0, fz1), Lattice(ix + 1, iy, iz + 1, fx1, fy0, fz1),
             wx);
    b = Lerp(Lattice(ix, iy + 1, iz + 1, fx0, fy1, fz1),
             Lattice(ix + 1, iy + 1, iz + 1, fx1, fy1, fz1), wx);
    const float high = Lerp(a, b, wy);

    return Lerp(low, high, wz);
}
