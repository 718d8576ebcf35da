#pragma once
#include <glm/vec2.hpp>

class Random;

// Octaves of services/Noise.h's 2D Perlin noise at a random offset. The sum is not
// normalised: five octaves at persistence 0.5 range over about 0 to 1.94.
class PerlinNoise2D {
public:
    // Draws the offset from `random` (x first).
    PerlinNoise2D(float scale, Random& random);

    PerlinNoise2D& SetPersistence(float persistence) {
        this->persistence = persistence;
        return *this;
    }
    PerlinNoise2D& SetOctaves(int octaves) {
        this->octaves = octaves;
        return *this;
    }

    float Noise(float x, float y) const;

    float GetScale() const { return scale; }
    glm::vec2 GetOffset() const { return offset; }

private:
    float scale;
    glm::vec2 offset;
    float persistence = 0.5f;
    int octaves = 5;
};
