#pragma once
#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

class Random;

// Single-octave 3D gradient noise: random unit gradients on a lattice hashed
// through a fixed permutation. Values lie around 0.5.
class PerlinNoise3D {
public:
    static constexpr int GradientSizeTable = 256;

    // Draws the 256 gradients from `random`, two reals each.
    PerlinNoise3D(float scale, Random& random);

    float Noise(float x, float y, float z) const {
        return PerlinNoise(x * scale, y * scale, z * scale) + 0.5f;
    }

    float GetScale() const { return scale; }
    const glm::vec3& GetGradient(int i) const { return gradients[i]; }
    // The lattice hash; exposed for tests.
    int Permutate(int v) const { return perm[v & 255]; }
    int Index(int ix, int iy, int iz) const {
        return Permutate(ix + Permutate(iy + Permutate(iz)));
    }
    static float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

private:
    float PerlinNoise(float x, float y, float z) const;
    float Lattice(int ix, int iy, int iz, float fx, float fy, float fz) const {
        const glm::vec3& g = gradients[Index(ix, iy, iz)];
        return g.x * fx + g.y * fy + g.z * fz;
    }

    std::array<glm::vec3, GradientSizeTable> gradients;
    std::array<int16_t, 256> perm;
    float scale = 1.0f;
};
