/*
 * Ties tile names to painter functions through one fixed table and paints a requested list of
 * names into a single RGBA atlas. The name queries and the atlas both read that table, so a new
 * entry shows up in all of them. TileNoise is the wrapping noise that Canvas offers to the
 * painters.
 */
#include "world/TilePainter.h"

#include <algorithm>

#include "engine/Texture.h"
#include "world/TileCanvas.h"

namespace {

struct TileDef {
    std::string_view name;
    void (*paint)(Canvas&);
};

constexpr TileDef TILES[] = {
    {"dirt", PaintDirt},
    {"grass_top", PaintGrassTop},
    {"grass_side", PaintGrassSide},
    {"sand", PaintSand},
    {"stone", PaintStone},
    {"cobblestone", PaintCobblestone},
    {"snow", PaintSnow},
    {"ice", PaintIce},
    {"bark", PaintBark},
    {"wood_end", PaintWoodEnd},
    {"planks", PaintPlanks},
    {"brick", PaintBrick},
    {"lamp", PaintLamp},
    {"cactus_side", PaintCactusSide},
    {"cactus_top", PaintCactusTop},
    {"gravel", PaintGravel},
    {"leaves", PaintLeaves},
    {"glass", PaintGlass},
    {"tall_grass", PaintTallGrass},
    {"rose", PaintRose},
    {"dandelion", PaintDandelion},
    {"torch", PaintTorch},
    {"water", PaintWater},
};

const TileDef* FindTile(std::string_view name) {
    for (const TileDef& t : TILES)
        if (t.name == name) return &t;
    return nullptr;
}

// Maps 0 to 0 and 1 to 1 with zero slope at both ends, so the noise shows no creases along lattice
// lines.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

float TileNoise(float x, float y, int cells, int cellsY, uint32_t seed) {
    float fx = x * float(cells) / float(TILE_SIZE), fy = y * float(cellsY) / float(TILE_SIZE);
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = Smooth(fx - float(x0)), ty = Smooth(fy - float(y0));
    auto at = [&](int i, int j) {
        // The double modulo also wraps negative indices: with 4 cells, 4 becomes 0 and -1 becomes
        // 3, so opposite edges share lattice values.
        return Hash01(((i % cells) + cells) % cells, ((j % cellsY) + cellsY) % cellsY, seed);
    };
    float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

const std::vector<std::string_view>& TileNames() {
    // Built once, on the first call, in table order.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const TileDef& t : TILES) out.push_back(t.name);
        return out;
    }();
    return names;
}

bool HasTile(std::string_view name) { return FindTile(name) != nullptr; }

std::shared_ptr<Texture> PaintAtlas(const std::vector<std::string>& tiles, int width, int height) {
    auto tex = std::make_shared<Texture>();
    tex->width = width * TILE_SIZE;
    tex->height = height * TILE_SIZE;
    // Zero fill leaves slots with unknown names, and slots past the end of the list, fully
    // transparent.
    tex->rgba.assign(size_t(tex->width) * size_t(tex->height) * 4, 0);
    // Names beyond width * height slots are dropped.
    size_t count = std::min(tiles.size(), size_t(width) * size_t(height));
    for (size_t i = 0; i < count; ++i) {
        const TileDef* def = FindTile(tiles[i]);
        if (!def) continue;
        // Slots fill row by row: with width 4, index 6 lands in column 2, row 1. The seed comes
        // from the name, so a tile keeps its random pattern when its slot changes.
        Canvas canvas(*tex, int(i % size_t(width)) * TILE_SIZE, int(i / size_t(width)) * TILE_SIZE,
                      SeedOf(def->name));
        def->paint(canvas);
    }
    return tex;
}
