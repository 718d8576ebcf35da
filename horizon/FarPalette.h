#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

struct Texture;
class Block;

// The colours far terrain is drawn in: each block's top and side as the
// average of its atlas tile, one texel each in a small texture that far
// meshes point into. See-through blocks (water) are made opaque. Read only
// once made.
class FarPalette {
public:
    static constexpr int SIDE = 16;  // texels per row and column
    struct Entry {
        uint8_t top = 0, side = 0;  // texel indices
    };

    // Main thread: reads the blocks' atlas textures.
    explicit FarPalette(const std::vector<const Block*>& blocks);

    // Unknown blocks (none included) get the plain grey of texel 0.
    Entry Of(const Block* block) const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    glm::vec4 Colour(int index) const;
    // Texture coordinates of texel `index`'s centre, as packed vertices hold them.
    static std::pair<uint16_t, uint16_t> Uv(int index);

private:
    int Add(glm::vec4 colour);

    std::vector<std::pair<const Block*, Entry>> entries_;
    std::shared_ptr<Texture> texture_;
    int used_ = 0;
};
