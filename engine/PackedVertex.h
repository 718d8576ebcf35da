#pragma once
// The compact vertex layout of chunk meshes (plain data: staging areas for
// them are left untouched until written). A vertex is 8 bytes of geometry
// and 2 of light, so a face's four vertices take 40 bytes; a face's triangles
// are one 4-byte quad entry. The shader undoes the packing (GlShaders.cpp).
#include <array>
#include <cstdint>

#include <glm/glm.hpp>

struct PackedVertex {
    // x, y, z in sixteenths of a block plus half a block (0..256 for -0.5..15.5),
    // 9 bits each from bit 0, 9 and 18; the normal's index in bits 27..29.
    uint32_t position;
    uint16_t u, v;  // texture coordinates, 65535 for 1
    bool operator==(const PackedVertex&) const = default;
};

// Block light (rgb) and sun light (alpha) in 180ths: an average of three or
// four levels of 15ths is a whole number of them.
struct PackedLight {
    uint8_t block, sun;
    bool operator==(const PackedLight&) const = default;
};

// A quad's first vertex; with `REVERSED` its triangles wind the other way.
using PackedQuad = uint32_t;

namespace packed {

constexpr int POSITION_BITS = 9;
constexpr uint32_t POSITION_MASK = (1u << POSITION_BITS) - 1;
constexpr int NORMAL_SHIFT = 27;
constexpr float POSITION_STEP = 1.0f / 16.0f;
constexpr int POSITION_BIAS = 8;  // sixteenths: half a block
constexpr float UV_SCALE = 65535.0f;
constexpr float LIGHT_UNIT = 1.0f / 180.0f;
constexpr int LIGHT_PER_LEVEL = 12;  // 180ths in one 15th
constexpr PackedQuad REVERSED = 1u << 31;

// The six face normals in CubeFace order, then the two of crossed plants.
constexpr std::array<glm::vec3, 8> NORMALS{{{0, 0, 1},
                                            {0, 0, -1},
                                            {1, 0, 0},
                                            {-1, 0, 0},
                                            {0, 1, 0},
                                            {0, -1, 0},
                                            {-0.7f, 0, 0.7f},
                                            {0.7f, 0, 0.7f}}};

// Sixteenths (already biased) and a normal index into one word.
constexpr uint32_t PackPosition(int x, int y, int z, int normal) {
    return uint32_t(x) | uint32_t(y) << POSITION_BITS | uint32_t(z) << (2 * POSITION_BITS) |
           uint32_t(normal) << NORMAL_SHIFT;
}
inline glm::vec3 Position(uint32_t word) {
    auto axis = [&](int shift) {
        return float(int((word >> shift) & POSITION_MASK) - POSITION_BIAS) * POSITION_STEP;
    };
    return {axis(0), axis(POSITION_BITS), axis(2 * POSITION_BITS)};
}
inline int NormalIndex(uint32_t word) { return int(word >> NORMAL_SHIFT) & 7; }
inline uint16_t PackUv(float t) {
    float c = t < 0 ? 0 : (t > 1 ? 1 : t);
    return uint16_t(c * UV_SCALE + 0.5f);
}
inline glm::vec4 Color(PackedLight l) {
    float block = float(l.block) * LIGHT_UNIT;
    return {block, block, block, float(l.sun) * LIGHT_UNIT};
}

}  // namespace packed
