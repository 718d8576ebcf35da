/*
 * Builds far terrain tiles from a small seeded world and checks them against slower, plainer
 * reckonings of the same thing. The tile tests turn packed vertices back into world positions,
 * then compare tops with the surface sampler cell by cell, and walls and skirts with a list worked
 * out edge by edge from which units are shown. Other tests hold the clipping of tiles to distances
 * from the centre, the leaving out of faces by direction, and the palette's averages to a small
 * painted texture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <tuple>

#include "generation/TerrainGenerator.h"
#include "horizon/FarPalette.h"
#include "horizon/FarTileBuilder.h"
#include "horizon/SurfaceSampler.h"
#include "support/TestWorld.h"

namespace {

// Cells along one side of a tile. Cell (i, j), with i along x and j along z, has index j * N + i
// in the arrays below.
constexpr int N = FarLayout::CELLS;
constexpr int TOP = int(CubeFace::Top);

// The order of the members matters: they are initialised from top to bottom, and each one is made
// from the one before it.
struct Fixture {
    TestWorld w{TERRAIN_BLOCKS, 11};
    TerrainGenerator terrain{*w.map};
    SurfaceSampler sampler{terrain};
    FarPalette palette{sampler.Blocks()};
};

// World position of a packed vertex of the tile.
glm::vec3 WorldOf(const FarTileKey& key, const PackedVertex& v) {
    // Packed positions are local to the tile: the scale is applied per axis first, then the tile's
    // origin is added.
    return FarTileBuilder::Position(key) +
           packed::Position(v.position) * FarTileBuilder::Scale(key);
}

// Each cell of a tile is topped by exactly one face, at the sampled height
// of its column plus half a block, in its block's top colour; walls and
// skirts stand on cell edges.
TEST(FarTile, TopsCoverEveryCellOnceAtTheSampledSurface) {
    Fixture f;
    // The last one reaches past a horizon and keeps what is near (0, 0).
    const FarTileKey keys[] = {{0, 3, -2, true}, {0, 3, -2, false}, {2, -1, 1, false},
                               {4, 0, 0, false}, {1, 5, 5, true},   {3, 1, 0, false, 0, 700, 0, 0}};
    for (const FarTileKey& key : keys) {
        const std::string what = "tile " + std::to_string(key.level) + " " +
                                 std::to_string(key.tx) + " " + std::to_string(key.tz) +
                                 (key.cuttable ? " cuttable" : "");
        const FarTileMesh mesh = FarTileBuilder::Build(key, f.sampler, f.palette);
        // One end per unit, and the last end equals the number of quads, so no quad falls outside
        // the units.
        ASSERT_EQ(mesh.unitEnds.size(), size_t(mesh.unitsPerSide * mesh.unitsPerSide)) << what;
        ASSERT_EQ(mesh.unitEnds.back(), mesh.quads.size()) << what;
        std::array<int, N * N> tops{};
        const float step = float(FarLayout::Step(key.level));
        const glm::vec3 origin = FarTileBuilder::Position(key);
        int land = 0;
        // q is the index of a quad's first vertex; q and q + 2 are opposite corners, enough to
        // give a flat top's whole extent.
        for (PackedQuad q : mesh.quads) {
            const PackedVertex& a = mesh.vertices[q];
            const glm::vec3 p0 = WorldOf(key, a), p2 = WorldOf(key, mesh.vertices[q + 2]);
            if (packed::NormalIndex(a.position) != TOP) {
                // Walls and skirts lie on cell edges.
                const glm::vec3 e = (p0 - origin) / step;
                // e counts in cells from the tile's origin. A wall facing along x has a whole e.x
                // at all its corners, one facing along z a whole e.z, so testing one corner is
                // enough.
                EXPECT_TRUE(e.x == std::floor(e.x) || e.z == std::floor(e.z)) << what;
                continue;
            }
            const glm::vec3 lo = glm::min(p0, p2), hi = glm::max(p0, p2);
            for (int j = 0; j < N; ++j)
                for (int i = 0; i < N; ++i) {
                    // Cell centres are tested, not corners, so that two tops sharing an edge never
                    // both claim a cell. With a step of 1, a top from x = 0 to 2 covers the
                    // centres 0.5 and 1.5 but not 2.5.
                    const float cx = origin.x + (float(i) + 0.5f) * step;
                    const float cz = origin.z + (float(j) + 0.5f) * step;
                    if (cx < lo.x || cx > hi.x || cz < lo.z || cz > hi.z) continue;
                    ++tops[size_t(j * N + i)];
                    // One sampled column stands for the whole cell, however many blocks wide the
                    // step makes it.
                    const SurfaceSampler::Surface s = f.sampler.At(FarTileBuilder::SampleX(key, i),
                                                                   FarTileBuilder::SampleZ(key, j));
                    ASSERT_EQ(lo.y, float(s.height) + 0.5f) << what << " cell " << i << "," << j;
                    const auto [u, v] = FarPalette::Uv(f.palette.Of(s.top).top);
                    ASSERT_EQ(a.u, u) << what;
                    ASSERT_EQ(a.v, v) << what;
                    if (s.height > TerrainGenerator::WATER_LEVEL) ++land;
                }
        }
        int kept = 0;
        for (int c = 0; c < N * N; ++c) {
            const bool keeps = FarLayout::Keeps(key, c % N, c / N);
            kept += keeps;
            // A gap gives 0 and an overlap gives 2, so both fail; a cell that the clip drops must
            // have no top at all.
            ASSERT_EQ(tops[size_t(c)], keeps ? 1 : 0) << what << " cell " << c;
        }
        // The clipped tile must both keep and lose cells, or the check above would show nothing
        // about clipping.
        if (key.clip > 0) {
            EXPECT_TRUE(kept > 0 && kept < N * N) << what;
        }
        EXPECT_GT(land, 0) << what << ": some land in the tile";
    }
}

// With any units of a cuttable tile left out, the rest close up: on every
// cell edge, one wall up to the higher shown cell's top from the lower one's
// or below it (not below the floor), or one skirt from the floor where a
// shown cell meets a cut one or the tile's border; nothing twice, nothing
// where both sides are cut.
TEST(FarTile, ShownUnitsCloseUpWhateverIsCut) {
    Fixture f;
    struct Edge {
        int sign;  // +1: facing up the axis
        float low, high;
        // Compares the heights exactly as well as the sign, which lets whole lists of faces be
        // compared below.
        bool operator==(const Edge&) const = default;
    };
    const FarTileKey keys[] = {{0, 3, -2, true}, {1, 5, 5, true}, {2, -1, 1, true}};
    for (const FarTileKey& key : keys) {
        // The cells are sampled once and used for every cut, since a cut changes the faces built
        // and not the heights.
        const FarTileCells cells = FarTileBuilder::Sample(key, f.sampler, f.palette);
        const int units = FarTileBuilder::UnitsPerSide(key), u = N / units;
        // Seeded by the level, so the random cut is the same on every run.
        std::mt19937 random(uint32_t(key.level));
        std::vector<bool> allButOne(size_t(units * units), true), checker, some;
        // True means cut. Index units + 1 is the second unit of the second row, so the one left
        // standing is off the tile's two low borders.
        allButOne[size_t(units + 1)] = false;
        for (int k = 0; k < units * units; ++k) {
            checker.push_back((k % units + k / units) % 2 == 0);
            some.push_back(random() % 3 == 0);
        }
        const std::pair<const char*, std::vector<bool>> cuts[] = {
            {"none", {}}, {"all but one", allButOne}, {"checker", checker}, {"some", some}};
        for (const auto& [name, cutOf] : cuts) {
            const std::vector<bool>& cut = cutOf;  // lambdas below capture it
            const std::string what = "level " + std::to_string(key.level) + " cut " + name;
            const FarTileMesh mesh = FarTileBuilder::Build(key, cells, cut);
            const float step = float(FarLayout::Step(key.level));
            const glm::vec3 origin = FarTileBuilder::Position(key);
            // Faces on each cell edge: (along x?, edge line, cell along it).
            std::map<std::tuple<bool, int, int>, std::vector<Edge>> faces;
            for (PackedQuad q : mesh.quads) {
                const int normal = packed::NormalIndex(mesh.vertices[q].position);
                if (normal == TOP) continue;
                glm::vec3 lo(1e9f), hi(-1e9f);
                for (int k = 0; k < 4; ++k) {
                    lo = glm::min(lo, WorldOf(key, mesh.vertices[q + k]));
                    hi = glm::max(hi, WorldOf(key, mesh.vertices[q + k]));
                }
                // Says which way the wall faces, not which way it runs: a Right or Left wall sits
                // at one x and stretches along z.
                const bool alongX = normal == int(CubeFace::Right) || normal == int(CubeFace::Left);
                const int sign =
                    normal == int(CubeFace::Right) || normal == int(CubeFace::Front) ? 1 : -1;
                // Rounding takes out float error. Lines go from 0 to N, both ends being the tile's
                // borders.
                const int line = int(
                    std::lround(((alongX ? lo.x : lo.z) - (alongX ? origin.x : origin.z)) / step));
                const int r0 = int(
                    std::lround(((alongX ? lo.z : lo.x) - (alongX ? origin.z : origin.x)) / step));
                const int r1 = int(
                    std::lround(((alongX ? hi.z : hi.x) - (alongX ? origin.z : origin.x)) / step));
                // A wall spanning several cells is entered once for each: r0 = 2 and r1 = 5 fill
                // cells 2, 3 and 4. Walls merged or not thus compare alike.
                for (int r = r0; r < r1; ++r)
                    faces[{alongX, line, r}].push_back({sign, lo.y, hi.y});
            }
            // Cells outside the tile count as not shown, which is what asks for a skirt along the
            // border. With u = 4 and units = 8, cell (9, 5) is in unit 5 / 4 * 8 + 9 / 4 = 10.
            auto shown = [&](int i, int j) {
                return i >= 0 && j >= 0 && i < N && j < N &&
                       (cut.empty() || !cut[size_t(j / u * units + i / u)]);
            };
            auto top = [&](int i, int j) {
                return float(cells.cells[size_t(j * N + i)].height) + 0.5f;
            };
            const float floor = float(FarTileBuilder::SKIRT_FLOOR) + 0.5f;
            for (bool alongX : {true, false})
                for (int line = 0; line <= N; ++line)
                    for (int r = 0; r < N; ++r) {
                        const int ai = alongX ? line - 1 : r, aj = alongX ? r : line - 1;
                        const int bi = alongX ? line : r, bj = alongX ? r : line;
                        const bool a = shown(ai, aj), b = shown(bi, bj);
                        const auto it = faces.find({alongX, line, r});
                        std::vector<Edge> got =
                            it == faces.end() ? std::vector<Edge>() : it->second;
                        std::vector<Edge> want;
                        // Tops at 70.5 and 66.5 want one wall from 66.5 to 70.5, facing the lower
                        // cell; equal tops want none.
                        if (a && b && top(ai, aj) != top(bi, bj)) {
                            const float low = std::min(top(ai, aj), top(bi, bj));
                            want.push_back(top(ai, aj) > top(bi, bj) ? Edge{1, low, top(ai, aj)}
                                                                     : Edge{-1, low, top(bi, bj)});
                            // A wall may reach lower, down to the floor.
                            if (got.size() == 1 && got[0].low >= floor && got[0].low <= low)
                                got[0].low = low;
                        } else if (a && !b)
                            want.push_back({1, floor, top(ai, aj)});
                        else if (b && !a)
                            want.push_back({-1, floor, top(bi, bj)});
                        ASSERT_TRUE(got == want)
                            << what << (alongX ? " x " : " z ") << "edge " << line << " cell " << r
                            << ": " << got.size() << " faces, " << want.size() << " wanted";
                    }
        }
    }
}

// Tiles reaching past the horizon keep every cell the camera can see from
// within the margin of the centre, and none much farther.
TEST(FarLayout, ClipsKeepEveryCellInSightAndNoneFarBeyond) {
    constexpr int EDGE = 96, REACH = 160, MARGIN = 48;
    struct Case {
        int x, z, radius;
    };
    const Case cases[] = {{8, 8, 1024}, {1000, -3000, 300}, {-20011, 517, 2048}, {40, -24, 700}};
    for (const Case& c : cases) {
        const std::string what = "centre " + std::to_string(c.x) + "," + std::to_string(c.z) +
                                 " radius " + std::to_string(c.radius);
        int clipped = 0, dropped = 0;
        for (const FarTileKey& key : FarLayout::Tiles(c.x, c.z, c.radius, EDGE, REACH, MARGIN)) {
            clipped += key.clip > 0;
            const int s = FarLayout::Step(key.level);
            for (int j = 0; j < N; ++j)
                for (int i = 0; i < N; ++i) {
                    const float x0 = float(FarLayout::Origin(key.level, key.tx) + i * s);
                    const float z0 = float(FarLayout::Origin(key.level, key.tz) + j * s);
                    // Distance along x from the centre to the nearest point of the cell, 0 when
                    // the centre is within its span. For x0 = 10, s = 4 and a centre at 20 it is
                    // 20 - 10 - 4 = 6.
                    const float dx = std::max({x0 - float(c.x), 0.0f, float(c.x) - x0 - float(s)});
                    const float dz = std::max({z0 - float(c.z), 0.0f, float(c.z) - z0 - float(s)});
                    const float d = std::sqrt(dx * dx + dz * dz);
                    const bool keeps = FarLayout::Keeps(key, i, j);
                    dropped += !keeps;
                    if (d <= float(c.radius + MARGIN)) {
                        ASSERT_TRUE(keeps) << what << ": cell at " << x0 << "," << z0;
                    }
                    // Between the two limits a cell may go either way. For radius 300, all up to
                    // 348 must stay, and those beyond 348 + 2 * CLIP_STEP must go.
                    if (d > float(c.radius + MARGIN + 2 * FarLayout::CLIP_STEP)) {
                        ASSERT_FALSE(keeps) << what << ": cell at " << x0 << "," << z0;
                    }
                }
        }
        EXPECT_GT(clipped, 0) << what;
        // More than one full tile's worth of cells has to be dropped over the whole layout.
        EXPECT_GT(dropped, N * N) << what;
    }
}

// A tile far from the camera leaves out the walls facing away from it.
TEST(FarTile, LeavesOutFacesAwayFromTheCamera) {
    Fixture f;
    FarTileKey key{2, 3, 2, false};
    const FarTileMesh all = FarTileBuilder::Build(key, f.sampler, f.palette);
    // One bit per face, at the position of its CubeFace value; a set bit leaves that face out.
    key.away = uint8_t(1u << int(CubeFace::Right) | 1u << int(CubeFace::Front));
    const FarTileMesh some = FarTileBuilder::Build(key, f.sampler, f.palette);
    auto count = [](const FarTileMesh& m, CubeFace face) {
        int n = 0;
        for (PackedQuad q : m.quads) n += packed::NormalIndex(m.vertices[q].position) == int(face);
        return n;
    };
    for (CubeFace face : {CubeFace::Right, CubeFace::Front}) {
        // The full tile must have such walls, or finding none in the other would prove nothing.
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
    // half gets no atlas and is not handed to the palette, so it serves as the unknown block
    // below.
    Cube red, half;
    red.SetAtlas(atlas);
    // The top takes just the red half of the texture, while forward takes all of it, so the side
    // averages to 0.5 red and 0.5 blue.
    red.up = {0.0f, 0.0f, 0.5f, 1.0f};
    red.forward = {0.0f, 0.0f, 1.0f, 1.0f};
    const FarPalette palette({&red});
    const glm::vec4 top = palette.Colour(palette.Of(&red).top);
    const glm::vec4 side = palette.Colour(palette.Of(&red).side);
    EXPECT_NEAR(top.x, 1.0f, 0.01f);
    EXPECT_NEAR(top.z, 0.0f, 0.01f);
    EXPECT_NEAR(side.x, 0.5f, 0.01f);
    EXPECT_NEAR(side.z, 0.5f, 0.01f);
    // A quarter of the texels have alpha 128, so a plain average would be about 0.88; the palette
    // must still give exactly 1.
    EXPECT_EQ(top.w, 1.0f);
    EXPECT_EQ(palette.Of(&half).top, 0) << "an unknown block gets the grey";
    const FarPalette sea({f.terrain.GetWater()});
    EXPECT_EQ(sea.Colour(sea.Of(f.terrain.GetWater()).top).w, 1.0f);
}

}  // namespace
