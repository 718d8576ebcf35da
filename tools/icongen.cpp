// Draws the game's icon, a grass block seen from above at an angle, as a
// square PNG with a clear background. The build makes the desktop icon and
// the web app's icons with it, so no picture is kept in the tree.
//   vexlings-icongen SIZE FILE
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <vector>

#include <glm/glm.hpp>
// Its own copy of the PNG writer: the tool builds for this machine alone
// when the game is cross-compiled (the browser build).
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {
constexpr int MIN_SIZE = 16;
constexpr int MAX_SIZE = 1024;
constexpr int SUBSAMPLES = 4;      // per side, for smooth edges
constexpr int TEXELS = 8;          // pixel-art squares across a face
constexpr float GRASS_LIP = 0.3f;  // part of each side face that is grass

// One face: a corner and its two edges, in units of the icon's side.
struct Face {
    glm::vec2 origin, u, v;
    glm::vec3 base;  // colour at full light
    float light;     // how much of it this face gets
    bool side;       // dirt with a grass lip
};

// The cube's three visible faces (the top, the left and right sides).
constexpr glm::vec2 TOP{0.5f, 0.06f}, LEFT{0.08f, 0.29f}, RIGHT{0.92f, 0.29f}, MIDDLE{0.5f, 0.52f};
constexpr glm::vec2 DOWN{0.0f, 0.46f};
constexpr glm::vec3 GRASS{0.36f, 0.73f, 0.23f}, DIRT{0.55f, 0.36f, 0.2f};
const std::array<Face, 3> FACES = {{
    {TOP, LEFT - TOP, RIGHT - TOP, GRASS, 1.0f, false},
    {LEFT, MIDDLE - LEFT, DOWN, DIRT, 0.8f, true},
    {MIDDLE, RIGHT - MIDDLE, DOWN, DIRT, 0.6f, true},
}};

// A fixed shade per texel, so the faces look like the game's blocks.
float Speckle(int a, int b, int face) {
    uint32_t h = uint32_t(a) * 73856093u ^ uint32_t(b) * 19349663u ^ uint32_t(face) * 83492791u;
    h = (h ^ (h >> 13)) * 0x5bd1e995u;
    return 0.85f + 0.15f * float((h >> 8) & 0xff) / 255.0f;
}

// The colour at a point, or alpha 0 outside the cube.
glm::vec4 Shade(glm::vec2 p) {
    for (size_t f = 0; f < FACES.size(); ++f) {
        const Face& face = FACES[f];
        const glm::mat2 edges(face.u, face.v);
        const glm::vec2 uv = glm::inverse(edges) * (p - face.origin);
        if (uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1) continue;
        const int tu = std::min(int(uv.x * TEXELS), TEXELS - 1);
        const int tv = std::min(int(uv.y * TEXELS), TEXELS - 1);
        const bool grass = !face.side || uv.y < GRASS_LIP;
        const glm::vec3 base = face.side && grass ? GRASS : face.base;
        return {base * face.light * Speckle(tu, tv, int(f)), 1.0f};
    }
    return glm::vec4(0.0f);
}

// RGBA rows, top first.
std::vector<uint8_t> Draw(int size) {
    std::vector<uint8_t> icon(size_t(size) * size_t(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < SUBSAMPLES; ++sy)
                for (int sx = 0; sx < SUBSAMPLES; ++sx) {
                    glm::vec2 p{(float(x) + (float(sx) + 0.5f) / SUBSAMPLES) / float(size),
                                (float(y) + (float(sy) + 0.5f) / SUBSAMPLES) / float(size)};
                    glm::vec4 c = Shade(p);
                    sum += glm::vec4(glm::vec3(c) * c.w, c.w);  // premultiplied
                }
            sum /= float(SUBSAMPLES * SUBSAMPLES);
            const glm::vec3 colour = sum.w > 0 ? glm::vec3(sum) / sum.w : glm::vec3(0.0f);
            uint8_t* px = &icon[(size_t(y) * size_t(size) + size_t(x)) * 4];
            for (int k = 0; k < 3; ++k)
                px[k] = uint8_t(std::clamp(colour[k], 0.0f, 1.0f) * 255.0f + 0.5f);
            px[3] = uint8_t(sum.w * 255.0f + 0.5f);
        }
    return icon;
}
}  // namespace

int main(int argc, char** argv) {
    int size = 0;
    if (argc == 3) {
        const std::string_view text(argv[1]);
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc() || end != text.data() + text.size()) size = 0;
    }
    if (size < MIN_SIZE || size > MAX_SIZE) {
        std::fprintf(stderr, "usage: vexlings-icongen SIZE FILE (SIZE from %d to %d)\n", MIN_SIZE,
                     MAX_SIZE);
        return 2;
    }
    if (!stbi_write_png(argv[2], size, size, 4, Draw(size).data(), size * 4)) {
        std::fprintf(stderr, "vexlings-icongen: %s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
