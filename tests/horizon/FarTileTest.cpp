#include <gtest/gtest.h>

#include <array>

#include "generation/TerrainGenerator.h"
#include "horizon/FarPalette.h"
#include "horizon/FarTileBuilder.h"
#include "horizon/SurfaceSampler.h"
#include "support/TestWorld.h"

namespace {

constexpr int N = FarLayout::CELLS;
constexpr int TOP = int(CubeFace::Top);

struct Fixture {
    TestWorld w{TERRAIN_BLOCKS, 11};
    TerrainGenerator terrain{*w.map};
    SurfaceSampler sampler{terrain};
    FarPalette palette{{terrain.GetWater(), terrain.GetGrass(), terrain.GetDirt(),
                        terrain.Material(0.1f), terrain.Material(0.8f)}};
};

// World position of a packed vertex of the tile.
glm::vec3 WorldOf(const FarTileKey& key, const PackedVertex& v) {
    return FarTileBuilder::Position(key) +
           packed::Position(v.position) * FarTileBuilder::Scale(key);
}

// Each cell of a tile is topped by exactly one face, at the sampled height
// of its column plus half a block, in its block's top colour; walls and
// skirts stand on cell edges.
TEST(FarTile, TopsCoverEveryCellOnceAtTheSampledSurface) {
    Fixture f;
    const FarTileKey keys[] = {
        {0, 3, -2, true}, {0, 3, -2, false}, {2, -1, 1, false}, {4, 0, 0, false}, {1, 5, 5, true}};
    for (const FarTileKey& key : keys) {
        const std::string what = "tile " + std::to_string(key.level) + " " +
                                 std::to_string(key.tx) + " " + std::to_string(key.tz) +
                                 (key.cuttable ? " cuttable" : "");
        const FarTileMesh mesh = FarTileBuilder::Build(key, f.sampler, f.palette);
        ASSERT_EQ(mesh.unitEnds.size(), size_t(mesh.unitsPerSide * mesh.unitsPerSide)) << what;
        ASSERT_EQ(mesh.unitEnds.back(), mesh.quads.size()) << what;
        std::array<int, N * N> tops{};
        const float step = float(FarLayout::Step(key.level));
        const glm::vec3 origin = FarTileBuilder::Position(key);
        int land = 0;
        for (PackedQuad q : mesh.quads) {
            const PackedVertex& a = mesh.vertices[q];
            const glm::vec3 p0 = WorldOf(key, a), p2 = WorldOf(key, mesh.vertices[q + 2]);
            if (packed::NormalIndex(a.position) != TOP) {
                // Walls and skirts lie on cell edges.
                const glm::vec3 e = (p0 - origin) / step;
                EXPECT_TRUE(e.x == std::floor(e.x) || e.z == std::floor(e.z)) << what;
                continue;
            }
            const glm::vec3 lo = glm::min(p0, p2), hi = glm::max(p0, p2);
            for (int j = 0; j < N; ++j)
                for (int i = 0; i < N; ++i) {
                    const float cx = origin.x + (float(i) + 0.5f) * step;
                    const float cz = origin.z + (float(j) + 0.5f) * step;
                    if (cx < lo.x || cx > hi.x || cz < lo.z || cz > hi.z) continue;
                    ++tops[size_t(j * N + i)];
                    const SurfaceSampler::Surface s = f.sampler.At(FarTileBuilder::SampleX(key, i),
                                                                   FarTileBuilder::SampleZ(key, j));
                    ASSERT_EQ(lo.y, float(s.height) + 0.5f) << what << " cell " << i << "," << j;
                    const auto [u, v] = FarPalette::Uv(f.palette.Of(s.top).top);
                    ASSERT_EQ(a.u, u) << what;
                    ASSERT_EQ(a.v, v) << what;
                    if (s.height > TerrainGenerator::WATER_LEVEL) ++land;
                }
        }
        for (int c = 0; c < N * N; ++c) ASSERT_EQ(tops[size_t(c)], 1) << what << " cell " << c;
        EXPECT_GT(land, 0) << what << ": some land in the tile";
    }
}

// A tile far from the camera leaves out the walls facing away from it.
TEST(FarTile, LeavesOutFacesAwayFromTheCamera) {
    Fixture f;
    FarTileKey key{2, 3, 2, false};
    const FarTileMesh all = FarTileBuilder::Build(key, f.sampler, f.palette);
    key.away = uint8_t(1u << int(CubeFace::Right) | 1u << int(CubeFace::Front));
    const FarTileMesh some = FarTileBuilder::Build(key, f.sampler, f.palette);
    auto count = [](const FarTileMesh& m, CubeFace face) {
        int n = 0;
        for (PackedQuad q : m.quads) n += packed::NormalIndex(m.vertices[q].position) == int(face);
        return n;
    };
    for (CubeFace face : {CubeFace::Right, CubeFace::Front}) {
        EXPECT_GT(count(all, face), 0);
        EXPECT_EQ(count(some, face), 0);
    }
    for (CubeFace face : {CubeFace::Left, CubeFace::Back, CubeFace::Top})
        EXPECT_EQ(count(some, face), count(all, face));
}

// Average colours: a tile of one colour gives that colour; water comes out opaque.
TEST(FarPalette, TileAveragesAndOpaqueWater) {
    Fixture f;
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = 4;
    texture->rgba.assign(4 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = &texture->rgba[size_t((y * 4 + x) * 4)];
            // Left half red, right half blue, bottom row half see-through.
            p[0] = x < 2 ? 255 : 0;
            p[2] = x < 2 ? 0 : 255;
            p[3] = y == 3 ? 128 : 255;
        }
    auto atlas = MakeTestAtlas("Painted", false);
    atlas->GetMaterial()->mainTexture = texture;
    Cube red, half;
    red.SetAtlas(atlas);
    red.up = {0.0f, 0.0f, 0.5f, 1.0f};
    red.forward = {0.0f, 0.0f, 1.0f, 1.0f};
    const FarPalette palette({&red});
    const glm::vec4 top = palette.Colour(palette.Of(&red).top);
    const glm::vec4 side = palette.Colour(palette.Of(&red).side);
    EXPECT_NEAR(top.x, 1.0f, 0.01f);
    EXPECT_NEAR(top.z, 0.0f, 0.01f);
    EXPECT_NEAR(side.x, 0.5f, 0.01f);
    EXPECT_NEAR(side.z, 0.5f, 0.01f);
    EXPECT_EQ(top.w, 1.0f);
    EXPECT_EQ(palette.Of(&half).top, 0) << "an unknown block gets the grey";
    const FarPalette sea({f.terrain.GetWater()});
    EXPECT_EQ(sea.Colour(sea.Of(f.terrain.GetWater()).top).w, 1.0f);
}

}  // namespace
