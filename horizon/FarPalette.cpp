/*
 * Boils each block down to two flat colours, one for its top and one for its sides, and packs them
 * as single texels into one small texture. The constructor does the filling: it picks a block's
 * rectangles, averages their pixels and adds the results. After that, Of gives a block's indices,
 * and Colour and Uv turn an index into a colour or a place in the texture.
 */
#include "horizon/FarPalette.h"

#include <algorithm>

#include "engine/PackedVertex.h"
#include "engine/Texture.h"
#include "world/Block.h"

namespace {
constexpr glm::vec4 GREY{0.5f, 0.5f, 0.5f, 1.0f};
constexpr float BYTE = 255.0f;

// Mean colour of a rectangle of the texture, weighted by alpha; alpha the
// mean alpha.
glm::vec4 Average(const Texture& t, const TextureRect& r) {
    const int x0 = std::clamp(int(r.x * float(t.width)), 0, t.width);
    // The high edge rounds to the nearest pixel while the low one truncates; clamping from x0 up
    // keeps the range from running backwards.
    const int x1 = std::clamp(int((r.x + r.width) * float(t.width) + 0.5f), x0, t.width);
    // Rectangles count rows up from the image's bottom; pixels go down.
    const int y0 = std::clamp(int((1.0f - r.y - r.height) * float(t.height)), 0, t.height);
    const int y1 = std::clamp(int((1.0f - r.y) * float(t.height) + 0.5f), y0, t.height);
    glm::vec3 sum(0.0f);
    float alpha = 0.0f;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
            const float a = float(p[3]) / BYTE;
            // The weight keeps colour hidden in clear pixels out of the mean: one opaque red pixel
            // and one clear one give full red with alpha 0.5.
            sum += glm::vec3(p[0], p[1], p[2]) / BYTE * a;
            alpha += a;
            ++n;
        }
    // An empty or wholly clear rectangle would divide by zero below.
    if (n == 0 || alpha <= 0.0f) return GREY;
    return {sum / alpha, alpha / float(n)};
}

const Texture* TextureOf(const Block& b) {
    const Atlas* atlas = b.GetAtlas();
    if (!atlas || !atlas->GetMaterial()) return nullptr;
    const Texture* t = atlas->GetMaterial()->mainTexture.get();
    // Average indexes four bytes a pixel unchecked, so a texture holding fewer is turned down here
    // and its blocks become GREY.
    return t && t->width > 0 && t->rgba.size() >= size_t(t->width) * size_t(t->height) * 4
               ? t
               : nullptr;
}

// The tiles a far cell shows of the block: its top, and its sides.
std::pair<TextureRect, TextureRect> Faces(const Block& b) {
    switch (b.GetKind()) {
        case Block::Kind::Cube: {
            const auto& cube = static_cast<const Cube&>(b);
            return {cube.up, cube.forward};
        }
        case Block::Kind::Cactus: {
            const auto& cactus = static_cast<const Cactus&>(b);
            return {cactus.slice, cactus.side};
        }
        case Block::Kind::Fluid:
            return {static_cast<const Fluid&>(b).face, static_cast<const Fluid&>(b).face};
        case Block::Kind::Cross:
            return {static_cast<const Cross&>(b).face, static_cast<const Cross&>(b).face};
    }
    return {};
}
}  // namespace

FarPalette::FarPalette(const std::vector<const Block*>& blocks)
    : texture_(std::make_shared<Texture>()) {
    texture_->width = texture_->height = SIDE;
    texture_->rgba.assign(size_t(SIDE * SIDE * 4), 0);
    // Goes in before any block because Add answers 0 once the texture is full: blocks that come
    // too late share this grey.
    Add(GREY);
    for (const Block* b : blocks) {
        // Blocks are told apart by address; a repeated one would use up two more texels.
        if (!b || std::any_of(entries_.begin(), entries_.end(),
                              [&](const auto& e) { return e.first == b; }))
            continue;
        const Texture* t = TextureOf(*b);
        const auto [top, side] = Faces(*b);
        glm::vec4 up = t ? Average(*t, top) : GREY, around = t ? Average(*t, side) : GREY;
        if (b->IsAlpha() || b->GetKind() == Block::Kind::Fluid) {
            // Drawn opaque in their own colour: seen from far off, real water
            // shows little but itself.
            up.w = around.w = 1.0f;
        }
        entries_.push_back({b, {uint8_t(Add(up)), uint8_t(Add(around))}});
    }
}

int FarPalette::Add(glm::vec4 colour) {
    if (used_ >= SIDE * SIDE) return 0;
    const int i = used_++;
    uint8_t* p = &texture_->rgba[size_t(i) * 4];
    // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
    for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::clamp(colour[k], 0.0f, 1.0f) * BYTE + 0.5f);
    p[3] = uint8_t(BYTE);
    return i;
}

FarPalette::Entry FarPalette::Of(const Block* block) const {
    for (const auto& [b, e] : entries_)
        if (b == block) return e;
    return {};
}

glm::vec4 FarPalette::Colour(int index) const {
    // The index is not checked, so it has to be one that Add handed out.
    const uint8_t* p = &texture_->rgba[size_t(index) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / BYTE;
}

std::pair<uint16_t, uint16_t> FarPalette::Uv(int index) {
    // Row 0 of the image is the top, at v = 1.
    const float u = (float(index % SIDE) + 0.5f) / float(SIDE);
    // The half steps aim at the middle of the texel, away from its neighbours. Index SIDE, the
    // first texel of the second row, gets u = 0.5 / SIDE and v = 1 - 1.5 / SIDE.
    const float v = 1.0f - (float(index / SIDE) + 0.5f) / float(SIDE);
    return {packed::PackUv(u), packed::PackUv(v)};
}
