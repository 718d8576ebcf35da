#pragma once
// Chunk meshes of a box of neighbouring chunks (a region) can share GPU
// buffers and draws: a backend writes each vertex's chunk (its slot in the
// region) into the spare bits of the chunk layout (engine/PackedVertex.h)
// and places the whole region with one model matrix. Four by four columns,
// four chunks high: 64 slots, the six bits there are.
#include <cstdint>

#include <glm/glm.hpp>

namespace meshregion {

constexpr int ACROSS = 4;  // chunks along x and along z
constexpr int HIGH = 4;    // chunks along y
constexpr int SLOTS = ACROSS * ACROSS * HIGH;
constexpr int CHUNK = 16;  // blocks along a chunk's side
static_assert(SLOTS <= 64, "a slot has six bits");

struct Place {
    glm::ivec3 region{0};  // in regions
    uint32_t slot = 0;     // x + ACROSS * (z + ACROSS * y), in chunks within the region
    glm::vec3 offset{0};   // of the chunk's origin from the region's, in blocks
};

inline int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Where the chunk at `cell` (in chunks) sits.
inline Place PlaceOf(glm::ivec3 cell) {
    Place p;
    p.region = {FloorDiv(cell.x, ACROSS), FloorDiv(cell.y, HIGH), FloorDiv(cell.z, ACROSS)};
    const glm::ivec3 in = cell - p.region * glm::ivec3(ACROSS, HIGH, ACROSS);
    p.slot = uint32_t(in.x + ACROSS * (in.z + ACROSS * in.y));
    p.offset = glm::vec3(in * CHUNK);
    return p;
}

// The slot's six bits: two above the position word's normal, the two low
// bits of each texture coordinate (which the shader masks off).
constexpr int POSITION_SLOT_SHIFT = 30;
constexpr uint16_t UV_SLOT_MASK = 3;

}  // namespace meshregion
