#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/Texture.h"

// Drawing helpers for the tile painters: one 16x16 tile inside an atlas
// texture, with coordinates that wrap so patterns tile without seams.
struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

inline Color Rgb(int r, int g, int b, int a = 255) {
    auto c = [](int v) { return uint8_t(std::clamp(v, 0, 255)); };
    return {c(r), c(g), c(b), c(a)};
}
inline Color Mix(Color p, Color q, float t) {
    auto m = [t](uint8_t u, uint8_t v) { return int(std::lround(u + (v - u) * t)); };
    return Rgb(m(p.r, q.r), m(p.g, q.g), m(p.b, q.b), m(p.a, q.a));
}
inline Color Shade(Color c, float f) { return Rgb(int(c.r * f), int(c.g * f), int(c.b * f), c.a); }

// Integer hash of a pixel and a seed: the painters' only source of chance.
inline uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = seed ^ (uint32_t(x) * 0x27d4eb2du) ^ (uint32_t(y) * 0x165667b1u);
    h ^= h >> 15;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}
inline float Hash01(int x, int y, uint32_t seed) {
    return float(Hash(x, y, seed) >> 8) / 16777216.0f;
}

// Smooth value noise in [0, 1] with `cells` lattice steps across the tile in x
// and `cellsY` in y; it wraps at the tile's edges.
float TileNoise(float x, float y, int cells, int cellsY, uint32_t seed);

inline uint32_t SeedOf(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

class Canvas {
public:
    static constexpr int N = 16;

    Canvas(Texture& tex, int ox, int oy, uint32_t seed) : seed(seed), tex_(tex), ox_(ox), oy_(oy) {}

    void Put(int x, int y, Color c) {
        uint8_t* p = Pixel(x, y);
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    Color Get(int x, int y) const {
        const uint8_t* p = const_cast<Canvas*>(this)->Pixel(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    void Fill(Color c) {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) Put(x, y, c);
    }
    float Rand(int x, int y, uint32_t salt = 0) const { return Hash01(x, y, seed + salt * 7919u); }
    int RandInt(int i, int n, uint32_t salt = 0) const {
        return int(Hash(i, int(salt), seed ^ 0x9e3779b9u) % uint32_t(n));
    }
    float Noise(float x, float y, int cells, int cellsY, uint32_t salt = 0) const {
        return TileNoise(x, y, cells, cellsY, seed + salt * 104729u);
    }

    uint32_t seed;

private:
    uint8_t* Pixel(int x, int y) {
        x = ((x % N) + N) % N;
        y = ((y % N) + N) % N;
        return &tex_.rgba[(size_t(oy_ + y) * size_t(tex_.width) + size_t(ox_ + x)) * 4];
    }
    Texture& tex_;
    int ox_, oy_;
};

// Picks one of `count` shades by a value in [0, 1].
template <size_t K>
Color Pick(const Color (&shades)[K], float v) {
    int i = std::clamp(int(v * float(K)), 0, int(K) - 1);
    return shades[i];
}

// Opaque ground and building tiles.
void PaintDirt(Canvas& c);
void PaintGrassTop(Canvas& c);
void PaintGrassSide(Canvas& c);
void PaintSand(Canvas& c);
void PaintStone(Canvas& c);
void PaintCobblestone(Canvas& c);
void PaintSnow(Canvas& c);
void PaintIce(Canvas& c);
void PaintBark(Canvas& c);
void PaintWoodEnd(Canvas& c);
void PaintPlanks(Canvas& c);
void PaintBrick(Canvas& c);
void PaintLamp(Canvas& c);
void PaintCactusSide(Canvas& c);
void PaintCactusTop(Canvas& c);
void PaintGravel(Canvas& c);

// See-through tiles: clear pixels have alpha 0, water is translucent.
void PaintLeaves(Canvas& c);
void PaintGlass(Canvas& c);
void PaintTallGrass(Canvas& c);
void PaintRose(Canvas& c);
void PaintDandelion(Canvas& c);
void PaintTorch(Canvas& c);
void PaintWater(Canvas& c);
