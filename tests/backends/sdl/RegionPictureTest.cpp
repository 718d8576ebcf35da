// Chunks drawn a region at a time show what chunks drawn one by one show:
// seeded random hills with water, trees, plants, glass and lamps across
// region borders, seen from random places, drawn both ways by the real
// block set and renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "RenderFixture.h"
#include "TempDir.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "light/ChunkSunLightComputer.h"
#include "light/WorldEdit.h"
#include "mesh/ChunkMeshes.h"
#include "world/BlockSet.h"
#include "world/BlockSetLoader.h"
#include "world/ColumnMap.h"
#include "world/Map.h"

namespace {

using namespace rendertest;
namespace fs = std::filesystem;

constexpr int WIDTH = 320, HEIGHT = 240;
constexpr int SETTLE_FRAMES = 3;
constexpr int CHUNKS_LO = -3, CHUNKS_HI = 3;  // columns; regions meet at 0 and -4
constexpr int CHUNKS_UP = 3;
constexpr int SEA = 20;
constexpr int SHORE = 3;  // blocks of land inside the world's edge

struct Shot {
    std::shared_ptr<Texture> picture;
    int drawCalls = 0, drawRanges = 0;
    int64_t triangles = 0;
};

// Chunks each on their own (the reference), a region's in one multi-draw,
// or a region's in plain draws spanning short gaps.
enum class Way { Chunks, MultiDraw, Spans };
const char* NameOf(Way way) {
    return way == Way::Chunks ? "chunks" : way == Way::MultiDraw ? "multi" : "spans";
}

// The same world for a seed, the same views, drawn with or without regions;
// with `edits`, lamps placed and blocks dug after it was first shown, so
// that chunks are built again (ranges freed and taken) and their
// neighbours take new light alone.
Shot Draw(uint32_t seed, Way way, int view, bool edits) {
    TempDir tmp("region-picture");
    OffscreenGame game =
        MakeOffscreenGame(WIDTH, HEIGHT, tmp / "data", way != Way::Chunks, way == Way::MultiDraw);
    Engine& engine = *game.engine;
    Scene& scene = engine.scene();
    Camera* camera = nullptr;
    BlockSet* set = nullptr;
    Map* map = nullptr;
    scene.Build([&] {
        GameObject& cam = scene.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
        camera->skyZenith = glm::vec4(0.22f, 0.45f, 0.86f, 1.0f);
        camera->farClip = 90;
        GameObject& world = scene.CreateObject("Map");
        set = &world.AddComponent<BlockSet>();
        LoadBlockSet(*set, fs::path(VEXLINGS_SOURCE_DIR) / "content" / "blocks.json");
        map = &world.AddComponent<Map>();
        world.AddComponent<ChunkMeshes>();
    });
    std::mt19937 random(seed);
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const Block *grass = set->GetBlock("Grass"), *stone = set->GetBlock("Stone"),
                *sand = set->GetBlock("Sand"), *water = set->GetBlock("Water"),
                *leaves = set->GetBlock("Leaves"), *wood = set->GetBlock("Wood"),
                *glass = set->GetBlock("Glass"), *lamp = set->GetBlock("Lamp"),
                *tall = set->GetBlock("Tall Grass"), *rose = set->GetBlock("Rose");
    const float phase = float(below(100)), slope = 0.05f + 0.01f * float(below(10));
    const int lo = CHUNKS_LO * 16, hi = CHUNKS_HI * 16 + 15;
    std::vector<int> tops;
    for (int z = lo; z <= hi; ++z)
        for (int x = lo; x <= hi; ++x) {
            int top =
                SEA - 4 +
                int(9 * std::sin(float(x) * slope + phase) * std::cos(float(z) * slope * 0.8f));
            // Land all round: the water shows its surface alone, whose parts
            // never cover each other, so any draw order shows the same.
            if (std::min({x - lo, hi - x, z - lo, hi - z}) < SHORE) top = std::max(top, SEA + 1);
            tops.push_back(top);
            for (int y = 0; y <= top; ++y)
                map->SetBlock(y == top ? (top <= SEA ? sand : grass) : stone, x, y, z);
            for (int y = top + 1; y <= SEA; ++y) map->SetBlock(water, x, y, z);
            if (top <= SEA) continue;
            const int roll = below(400);
            if (roll < 30) map->SetBlock(roll < 20 ? tall : rose, x, top + 1, z);
            if (roll == 31) map->SetBlock(lamp, x, top + 1, z);
            if (roll == 32) map->SetBlock(glass, x, top + 1 + below(3), z);
            if (roll == 33 && x > lo + 2 && x < hi - 2 && z > lo + 2 && z < hi - 2) {
                for (int y = top + 1; y <= top + 4; ++y) map->SetBlock(wood, x, y, z);
                for (int dz = -2; dz <= 2; ++dz)
                    for (int dx = -2; dx <= 2; ++dx)
                        for (int y = top + 4; y <= top + 6; ++y)
                            if (dx || dz || y > top + 4) map->SetBlock(leaves, x + dx, y, z + dz);
            }
        }
    ColumnMap columns;
    for (int cz = CHUNKS_LO; cz <= CHUNKS_HI; ++cz)
        for (int cx = CHUNKS_LO; cx <= CHUNKS_HI; ++cx) {
            columns.SetBuilt(cx, cz);
            ChunkSunLightComputer::ComputeRays(*map, cx, cz);
        }
    for (int cz = CHUNKS_LO; cz <= CHUNKS_HI; ++cz)
        for (int cx = CHUNKS_LO; cx <= CHUNKS_HI; ++cx) {
            ChunkSunLightComputer::Scatter(*map, columns, cx, cz);
            for (int cy = 0; cy < CHUNKS_UP; ++cy) map->SetDirty({cx, cy, cz});
        }
    // Views from above and just over the water, some straight across region borders.
    for (int i = 0; i <= view; ++i) {
        const float x = float(below(hi - lo) + lo), z = float(below(hi - lo) + lo);
        const float height = i % 2 ? SEA + 1.4f : SEA + 8.0f + float(below(20));
        camera->transform().localPosition = {x, height, z};
        camera->transform().localRotation =
            glm::quat(glm::radians(glm::vec3(float(5 + below(40)), float(below(360)), 0)));
    }
    for (int i = 0; i < SETTLE_FRAMES; ++i) engine.Frame(1.0 / 60);
    if (edits) {
        constexpr int EDITS = 40;
        const int side = hi - lo + 1;
        for (int i = 0; i < EDITS; ++i) {
            const int x = lo + below(side), z = lo + below(side);
            const int top = tops[size_t((z - lo) * side + (x - lo))];
            if (i % 2)
                SetBlockAndRecompute(*map, lamp, {x, top + 1, z});
            else
                SetBlockAndRecompute(*map, BlockData(), {x, top - below(2), z});
        }
        for (int i = 0; i < SETTLE_FRAMES; ++i) engine.Frame(1.0 / 60);
    }
    Shot shot{nullptr, engine.frameStats.drawCalls, engine.frameStats.drawRanges,
              engine.frameStats.triangles};
    const fs::path file = tmp / "picture.png";
    if (game.backend->SaveScreenshot(file.string())) shot.picture = Texture::LoadPng(file);
    if (const char* keep = std::getenv("VEXLINGS_KEEP_PICTURES"))
        fs::copy_file(file,
                      fs::path(keep) / ("region-" + std::to_string(seed) + "-" +
                                        std::to_string(view) + "-" + NameOf(way) + ".png"),
                      fs::copy_options::overwrite_existing);
    game.backend.reset();
    return shot;
}

TEST(RegionPicture, RegionDrawsShowWhatChunkDrawsShow) {
    constexpr int CHANNEL_SLACK = 8;
    // Whether some multi-draw held ranges apart: a view whose regions each
    // show one unbroken run cannot tell.
    bool split = false;
    for (uint32_t seed : {1u, 2u, 3u})
        for (int view : {0, 1, 2, 3}) {
            const bool edits = view >= 2;
            const Shot chunks = Draw(seed, Way::Chunks, view, edits);
            ASSERT_TRUE(chunks.picture);
            EXPECT_GT(chunks.triangles, 0);
            EXPECT_EQ(chunks.drawRanges, chunks.drawCalls);
            // The fallback on every other view keeps the test short.
            for (Way way : {Way::MultiDraw, Way::Spans}) {
                if (way == Way::Spans && view % 2 == 0) continue;
                SCOPED_TRACE("seed " + std::to_string(seed) + " view " + std::to_string(view) +
                             " " + NameOf(way));
                const Shot regions = Draw(seed, way, view, edits);
                ASSERT_TRUE(regions.picture);
                ASSERT_EQ(chunks.picture->rgba.size(), regions.picture->rgba.size());
                const auto& a = chunks.picture->rgba;
                const auto& b = regions.picture->rgba;
                size_t differing = 0;
                for (size_t i = 0; i + 3 < a.size(); i += 4)
                    for (size_t c = 0; c < 3; ++c)
                        if (std::abs(int(a[i + c]) - int(b[i + c])) > CHANNEL_SLACK) {
                            ++differing;
                            break;
                        }
                EXPECT_LE(differing, a.size() / 4 / 200) << differing << " pixels differ";
                EXPECT_LT(regions.drawCalls, chunks.drawCalls);
                if (way == Way::MultiDraw) {
                    // Exactly the chunks in view: no hidden quads, no holes.
                    EXPECT_EQ(regions.triangles, chunks.triangles);
                    EXPECT_LE(regions.drawRanges, chunks.drawCalls);
                    EXPECT_GE(regions.drawRanges, regions.drawCalls);
                    split = split || regions.drawRanges > regions.drawCalls;
                } else {
                    EXPECT_GE(regions.triangles, chunks.triangles);
                    EXPECT_EQ(regions.drawRanges, regions.drawCalls);
                }
            }
        }
    EXPECT_TRUE(split) << "no view drew ranges apart in one call";
}

}  // namespace
