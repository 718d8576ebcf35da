#include "generation/NoiseArray2D.h"

#include "generation/Lerp.h"

void NoiseArray2D::GenerateNoise(Vector2i offset) {
    this->offset = offset;
    // Lattice corners at every `STEP` blocks, 0 ... 20 on each axis. Each one
    // is evaluated once and shared by the cells it borders: the field is the
    // same as evaluating every cell's corners on its own.
    constexpr int N = SIZE / STEP + 2;  // 6 lattice points per axis
    float corner[N][N];
    for (int a = 0; a < N; ++a)
        for (int b = 0; b < N; ++b)
            corner[a][b] = noise.Noise(float(offset.x + a * STEP), float(offset.y + b * STEP));

    for (int x = 0, a = 0; x < SIZE; x += STEP, ++a) {
        for (int y = 0, b = 0; y < SIZE; y += STEP, ++b) {
            const float A = corner[a][b], B = corner[a + 1][b];
            const float C = corner[a][b + 1], D = corner[a + 1][b + 1];
            for (int i = 0; i < STEP && x + i < SIZE; ++i) {
                const float t = float(i) / STEP;
                const float ab = Lerp(A, B, t), cd = Lerp(C, D, t);
                for (int j = 0; j < STEP && y + j < SIZE; ++j)
                    map[(x + i) * SIZE + (y + j)] = Lerp(ab, cd, float(j) / STEP);
            }
        }
    }
}
