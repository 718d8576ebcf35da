#include <gtest/gtest.h>

#include <memory>

#include "support/TestBlocks.h"
#include "ui/Gui.h"

namespace {

// The texel span a sampler may read for a coordinate range: linear filtering
// reaches half a texel past each end.
struct Span {
    float lo, hi;
};
Span SampledTexels(float from, float size, int texels) {
    return {from * float(texels) - 0.5f, (from + size) * float(texels) + 0.5f};
}

}  // namespace

// Picture tiles that touch their neighbours (and the atlas's edges) are
// sampled only inside themselves, and lose no more than a texel per side.
TEST(BlockPreview, SampledRectangleLiesInsideItsTile) {
    struct Case {
        int atlasCols, atlasRows, texW, texH, col, row;
    } cases[] = {
        {4, 2, 64, 32, 0, 0},      // top left corner of the atlas
        {4, 2, 64, 32, 3, 1},      // bottom right corner
        {4, 2, 64, 32, 1, 0},      // between two neighbours
        {16, 16, 256, 256, 7, 9},  // the game's atlas shape
        {3, 3, 48, 48, 2, 2},      // tiles whose edges are not powers of two
    };
    for (const Case& c : cases) {
        auto atlas = std::make_shared<Atlas>();
        atlas->SetWidth(c.atlasCols);
        atlas->SetHeight(c.atlasRows);
        auto material = std::make_shared<Material>();
        material->mainTexture = std::make_shared<Texture>();
        material->mainTexture->width = c.texW;
        material->mainTexture->height = c.texH;
        atlas->SetMaterial(material);
        BlockSet set;
        set.SetAtlases({atlas});
        Cube& block = AddBlock<Cube>(set, "Gravel", atlas);
        block.forward = atlas->TileRect(c.col, c.row);

        const GuiTexCoords got = block.PreviewCoords();
        const TextureRect tile = block.forward;
        const Span u = SampledTexels(got.x, got.width, c.texW);
        const Span v = SampledTexels(got.y, got.height, c.texH);
        const Span tu{tile.x * float(c.texW), (tile.x + tile.width) * float(c.texW)};
        const Span tv{tile.y * float(c.texH), (tile.y + tile.height) * float(c.texH)};
        SCOPED_TRACE(testing::Message()
                     << "tile " << c.col << "," << c.row << " of " << c.texW << "x" << c.texH);
        EXPECT_GE(u.lo, tu.lo - 1e-3f);
        EXPECT_LE(u.hi, tu.hi + 1e-3f);
        EXPECT_GE(v.lo, tv.lo - 1e-3f);
        EXPECT_LE(v.hi, tv.hi + 1e-3f);
        // Nothing of the picture itself is cut off.
        EXPECT_LE(got.x * float(c.texW), tu.lo + 0.5f + 1e-3f);
        EXPECT_GE((got.x + got.width) * float(c.texW), tu.hi - 0.5f - 1e-3f);
    }
}
