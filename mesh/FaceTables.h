#pragma once
// The geometry of the block kinds as the chunk build writes it: corners in
// the packed layout (PackedVertex.h), each face's neighbour step and the
// cells that light each corner, all as steps in the build's cell box.
#include <array>
#include <cstdint>

#include "engine/PackedVertex.h"
#include "world/CubeFace.h"

namespace faces {

constexpr int BOX = 18;  // a chunk and one cell on each side
constexpr int Step(int dx, int dy, int dz) { return (dz * BOX + dy) * BOX + dx; }

// Order in which a cell's faces are tested and written, and their steps.
constexpr std::array<CubeFace, 6> ORDER{CubeFace::Front, CubeFace::Back, CubeFace::Right,
                                        CubeFace::Left,  CubeFace::Top,  CubeFace::Bottom};
constexpr std::array<std::array<int, 3>, 6> DIRECTIONS{
    {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}}};
constexpr std::array<int, 6> STEPS{Step(0, 0, 1),  Step(0, 0, -1), Step(1, 0, 0),
                                   Step(-1, 0, 0), Step(0, 1, 0),  Step(0, -1, 0)};

// A corner in sixteenths of a block from the cell's centre.
struct Corner {
    int x, y, z;
};
using Quad = std::array<Corner, 4>;
// Indexed by CubeFace; corner k of every face: (xMax, yMin), (xMax, yMax),
// (xMin, yMax), (xMin, yMin) of its texture rectangle.
constexpr std::array<Quad, 6> CUBE{{
    {{{-8, -8, 8}, {-8, 8, 8}, {8, 8, 8}, {8, -8, 8}}},
    {{{8, -8, -8}, {8, 8, -8}, {-8, 8, -8}, {-8, -8, -8}}},
    {{{8, -8, 8}, {8, 8, 8}, {8, 8, -8}, {8, -8, -8}}},
    {{{-8, -8, -8}, {-8, 8, -8}, {-8, 8, 8}, {-8, -8, 8}}},
    {{{8, 8, -8}, {8, 8, 8}, {-8, 8, 8}, {-8, 8, -8}}},
    {{{-8, -8, -8}, {-8, -8, 8}, {8, -8, 8}, {8, -8, -8}}},
}};
// A cactus's four sides sit a sixteenth inside the cell.
constexpr int CACTUS_SIDE = 7;
constexpr std::array<Quad, 6> CACTUS{{
    {{{-8, -8, 7}, {-8, 8, 7}, {8, 8, 7}, {8, -8, 7}}},
    {{{8, -8, -7}, {8, 8, -7}, {-8, 8, -7}, {-8, -8, -7}}},
    {{{7, -8, 8}, {7, 8, 8}, {7, 8, -8}, {7, -8, -8}}},
    {{{-7, -8, -8}, {-7, 8, -8}, {-7, 8, 8}, {-7, -8, 8}}},
    CUBE[4],
    CUBE[5],
}};
// A crossed plant: two diagonal quads (normals 6 and 7 of packed::NORMALS).
constexpr std::array<Corner, 8> CROSS{{{-8, -8, -8},
                                       {-8, 8, -8},
                                       {8, 8, 8},
                                       {8, -8, 8},
                                       {-8, -8, 8},
                                       {-8, 8, 8},
                                       {8, 8, -8},
                                       {8, -8, -8}}};

// A corner's offset in the packed position word, normal included; adding
// the cell's own word gives the vertex (no field carries into the next).
constexpr uint32_t Word(Corner c, int normal) {
    return packed::PackPosition(c.x + packed::POSITION_BIAS, c.y + packed::POSITION_BIAS,
                                c.z + packed::POSITION_BIAS, normal);
}
constexpr std::array<std::array<uint32_t, 4>, 6> Words(const std::array<Quad, 6>& quads) {
    std::array<std::array<uint32_t, 4>, 6> out{};
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k)
            out[size_t(f)][size_t(k)] = Word(quads[size_t(f)][size_t(k)], f);
    return out;
}
constexpr auto CUBE_WORDS = Words(CUBE);
constexpr auto CACTUS_WORDS = Words(CACTUS);
constexpr std::array<uint32_t, 8> CrossWords() {
    std::array<uint32_t, 8> out{};
    for (int k = 0; k < 8; ++k) out[size_t(k)] = Word(CROSS[size_t(k)], k < 4 ? 6 : 7);
    return out;
}
constexpr auto CROSS_WORDS = CrossWords();

// The cells lighting a corner: the cell the face looks into, its two
// neighbours toward the corner along the face, and the diagonal one.
struct CornerSteps {
    int base, a, b, corner;
};
constexpr CornerSteps StepsOf(Corner v, CubeFace face) {
    int n = 2, a = 0, b = 1;  // Front, Back
    if (face == CubeFace::Top || face == CubeFace::Bottom) n = 1, a = 0, b = 2;
    if (face == CubeFace::Right || face == CubeFace::Left) n = 0, a = 1, b = 2;
    int s[3] = {v.x > 0 ? 1 : -1, v.y > 0 ? 1 : -1, v.z > 0 ? 1 : -1};
    auto along = [&](int axis) {
        return axis == 0 ? Step(s[0], 0, 0) : axis == 1 ? Step(0, s[1], 0) : Step(0, 0, s[2]);
    };
    int base = along(n);
    return {base, base + along(a), base + along(b), base + along(a) + along(b)};
}
// The cactus's corners have the same signs, so one table serves every kind.
constexpr std::array<std::array<CornerSteps, 4>, 6> CornerTable() {
    std::array<std::array<CornerSteps, 4>, 6> out{};
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k)
            out[size_t(f)][size_t(k)] = StepsOf(CUBE[size_t(f)][size_t(k)], CubeFace(f));
    return out;
}
constexpr auto CORNERS = CornerTable();

}  // namespace faces
