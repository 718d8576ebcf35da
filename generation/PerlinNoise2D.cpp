/*
 * Sums octaves of 2D noise around an offset drawn once, at construction.
 */
#include "generation/PerlinNoise2D.h"

#include "services/Noise.h"
#include "services/Random.h"

PerlinNoise2D::PerlinNoise2D(float scale, Random& random) : scale(scale) {
    offset.x = random.Range(-100.0f, 100.0f);
    offset.y = random.Range(-100.0f, 100.0f);
}

float PerlinNoise2D::Noise(float x, float y) const {
    if (octaves < 1) return 0.0f;
    const float sx = x * scale + offset.x;
    const float sy = y * scale + offset.y;
    float frequency = 1.0f;
    float amplitude = 1.0f;
    float sum = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // The first octave keeps full weight; at persistence 0.5 the next ones weigh 0.5, 0.25 and
        // so on, at 2, 4, ... times the frequency.
        if (i >= 1) {
            frequency *= 2.0f;
            amplitude *= persistence;
        }
        sum += amplitude * PerlinNoise(sx * frequency, sy * frequency);
    }
    return sum;
}
