#pragma once
#include <array>
#include <stdexcept>

#include "generation/PerlinNoise2D.h"
#include "world/Vector2i.h"

// 2D noise over a chunk column and its one-block border, sampled every
// `STEP` blocks and interpolated in between. GetNoise(p) returns the field
// at p + 1; it accepts offset - 1 ... offset + 16 on each axis.
class NoiseArray2D {
public:
    static constexpr int STEP = 4;
    static constexpr int SIZE = 18;

    NoiseArray2D(float scale, Random& random) : noise(scale, random) {}

    NoiseArray2D& SetPersistence(float persistence) {
        noise.SetPersistence(persistence);
        return *this;
    }
    NoiseArray2D& SetOctaves(int octaves) {
        noise.SetOctaves(octaves);
        return *this;
    }

    void GenerateNoise(int offsetX, int offsetY) { GenerateNoise(Vector2i(offsetX, offsetY)); }
    void GenerateNoise(Vector2i offset);

    float GetNoise(int x, int y) const {
        const int i = x - offset.x + 1, j = y - offset.y + 1;
        if (unsigned(i) >= unsigned(SIZE) || unsigned(j) >= unsigned(SIZE))
            throw std::out_of_range("NoiseArray2D::GetNoise outside the filled area");
        return map[i * SIZE + j];
    }
    // Raw element [i, j] of the last fill.
    float GetElement(int i, int j) const { return map.at(i * SIZE + j); }
    const PerlinNoise2D& GetNoiseSource() const { return noise; }

private:
    PerlinNoise2D noise;
    std::array<float, SIZE * SIZE> map{};  // [x, y], y innermost
    Vector2i offset{0, 0};
};
