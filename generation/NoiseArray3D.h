#pragma once
#include <memory>
#include <stdexcept>

#include "generation/PerlinNoise3D.h"
#include "world/Vector3i.h"

// 3D noise over a chunk and its one-block border, sampled every `STEP`
// blocks and interpolated trilinearly. GetNoise(p) returns the field at
// p + 1; it accepts offset - 1 ... offset + 16 on each axis.
class NoiseArray3D {
public:
    static constexpr int STEP = 4;
    static constexpr int SIZE = 18;

    NoiseArray3D(float scale, Random& random);
    // Same noise, a buffer of its own (for generating on another thread).
    NoiseArray3D(const NoiseArray3D& other);
    NoiseArray3D& operator=(const NoiseArray3D&) = delete;

    void GenerateNoise(int offsetX, int offsetY, int offsetZ) {
        GenerateNoise(Vector3i(offsetX, offsetY, offsetZ));
    }
    void GenerateNoise(Vector3i offset);

    float GetNoise(Vector3i pos) const { return GetNoise(pos.x, pos.y, pos.z); }
    float GetNoise(int x, int y, int z) const {
        const int i = x - offset.x + 1, j = y - offset.y + 1, k = z - offset.z + 1;
        if (unsigned(i) >= unsigned(SIZE) || unsigned(j) >= unsigned(SIZE) ||
            unsigned(k) >= unsigned(SIZE))
            throw std::out_of_range("NoiseArray3D::GetNoise outside the filled area");
        return map[(i * SIZE + j) * SIZE + k];
    }
    // Raw element [i, j, k] of the last fill.
    float GetElement(int i, int j, int k) const;
    const PerlinNoise3D& GetNoiseSource() const { return noise; }

private:
    PerlinNoise3D noise;
    std::unique_ptr<float[]> map;  // [x, y, z], z innermost
    Vector3i offset{0, 0, 0};
};
