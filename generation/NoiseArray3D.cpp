/*
 * Samples noise at lattice points four blocks apart and blends them into an 18x18x18 buffer.
 * GenerateNoise has to run before a read means anything, and each call replaces both the values
 * and the offset that positions are measured from, so reads answer for the last fill alone. A copy
 * has a buffer of its own, so it can be refilled without disturbing its source.
 */
#include "generation/NoiseArray3D.h"

#include <algorithm>
#include <stdexcept>

#include "generation/Lerp.h"

NoiseArray3D::NoiseArray3D(float scale, Random& random)
    : noise(scale, random), map(std::make_unique<float[]>(SIZE * SIZE * SIZE)) {}

NoiseArray3D::NoiseArray3D(const NoiseArray3D& other)
    : noise(other.noise), map(std::make_unique<float[]>(SIZE * SIZE * SIZE)), offset(other.offset) {
    // Values and offset travel together, so the copy answers the same reads as its source until
    // one of them is refilled.
    std::copy(other.map.get(), other.map.get() + SIZE * SIZE * SIZE, map.get());
}

float NoiseArray3D::GetElement(int i, int j, int k) const {
    // The cast turns a negative index into a huge one, so a single comparison covers both ends: -1
    // becomes 4294967295 and fails.
    if (unsigned(i) >= unsigned(SIZE) || unsigned(j) >= unsigned(SIZE) ||
        unsigned(k) >= unsigned(SIZE))
        throw std::out_of_range("NoiseArray3D element outside 0..17");
    return map[(i * SIZE + j) * SIZE + k];
}

void NoiseArray3D::GenerateNoise(Vector3i offset) {
    this->offset = offset;
    // Each lattice point is evaluated once and shared by the up to eight
    // cells around it (216 evaluations instead of 1000); the values are the
    // same as evaluating every cell's corners on its own.
    constexpr int N = SIZE / STEP + 2;  // 6 lattice points per axis
    float corner[N][N][N];
    for (int a = 0; a < N; ++a)
        for (int b = 0; b < N; ++b)
            for (int c = 0; c < N; ++c)
                corner[a][b][c] =
                    noise.Noise(float(offset.x + a * STEP), float(offset.y + b * STEP),
                                float(offset.z + c * STEP));

    float* out = map.get();
    for (int x = 0, a = 0; x < SIZE; x += STEP, ++a) {
        for (int y = 0, b = 0; y < SIZE; y += STEP, ++b) {
            for (int z = 0, c = 0; z < SIZE; z += STEP, ++c) {
                const float c000 = corner[a][b][c], c100 = corner[a + 1][b][c];
                const float c010 = corner[a][b + 1][c], c110 = corner[a + 1][b + 1][c];
                const float c001 = corner[a][b][c + 1], c101 = corner[a + 1][b][c + 1];
                const float c011 = corner[a][b + 1][c + 1], c111 = corner[a + 1][b + 1][c + 1];
                // The last cell starts at 16 and fills only 16 and 17, though its far corners lie
                // at 20. The fraction stops at 0.75 because the next cell starts on its own
                // corner.
                for (int i = 0; i < STEP && x + i < SIZE; ++i) {
                    const float tx = float(i) / STEP;
                    const float e00 = Lerp(c000, c100, tx), e10 = Lerp(c010, c110, tx);
                    const float e01 = Lerp(c001, c101, tx), e11 = Lerp(c011, c111, tx);
                    for (int j = 0; j < STEP && y + j < SIZE; ++j) {
                        const float ty = float(j) / STEP;
                        const float f0 = Lerp(e00, e10, ty), f1 = Lerp(e01, e11, ty);
                        float* row = out + ((x + i) * SIZE + (y + j)) * SIZE;
                        for (int k = 0; k < STEP && z + k < SIZE; ++k)
                            row[z + k] = Lerp(f0, f1, float(k) / STEP);
                    }
                }
            }
        }
    }
}
