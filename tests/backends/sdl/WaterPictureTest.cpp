// The view through the water's surface with the real block set, renderer
// and sky: a wide basin of water over a sand floor, far stone cliffs across
// it, and the eye taken up through the surface.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderFixture.h"
#include "TempDir.h"
#include "backends/sdl/SdlBackend.h"
#include "character/CameraWater.h"
#include "engine/Camera.h"
#include "engine/CameraMatrices.h"
#include "engine/Engine.h"
#include "light/ChunkSunLightComputer.h"
#include "mesh/ChunkMeshes.h"
#include "world/BlockSet.h"
#include "world/BlockSetLoader.h"
#include "world/ColumnMap.h"
#include "world/Map.h"

namespace {

using namespace rendertest;
namespace fs = std::filesystem;

constexpr int WIDTH = 320, HEIGHT = 240;
constexpr int SETTLE_FRAMES = 12;
constexpr int FLOOR_Y = 20, TOP_Y = 30;  // water in FLOOR_Y+1..TOP_Y
constexpr float SURFACE = TOP_Y + 0.5f;
constexpr int LO = -32, HI = 47;  // the basin, chunks -2..2
constexpr int CLIFF_Z = 44;

float Luma(const Texture& t, int x, int y) {
    x = std::clamp(x, 0, t.width - 1);
    y = std::clamp(y, 0, t.height - 1);
    const uint8_t* px = &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
    return 0.3f * px[0] + 0.59f * px[1] + 0.11f * px[2];
}

// Mean luma of the rectangle [x0, x1) x [y0, y1).
float Mean(const Texture& t, int x0, int y0, int x1, int y1) {
    float sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) sum += Luma(t, x, y);
    return n ? sum / float(n) : 0;
}

class WaterPicture : public testing::Test {
protected:
    void SetUp() override {
        OffscreenGame game = MakeOffscreenGame(WIDTH, HEIGHT, tmp_ / "data");
        engine_ = std::move(game.engine);
        backend_ = std::move(game.backend);
        Scene& scene = engine_->scene();
        scene.Build([&] {
            GameObject& cam = scene.CreateObject("Main Camera");
            cam.SetTag("MainCamera");
            camera_ = &cam.AddComponent<Camera>();
            camera_->skyZenith = glm::vec4(0.22f, 0.45f, 0.86f, 1.0f);
            camera_->farClip = 60;
            cam.AddComponent<CameraWater>();
            GameObject& world = scene.CreateObject("Map");
            set_ = &world.AddComponent<BlockSet>();
            LoadBlockSet(*set_, fs::path(VEXLINGS_SOURCE_DIR) / "content" / "blocks.json");
            map_ = &world.AddComponent<Map>();
            world.AddComponent<ChunkMeshes>();
        });
        const Block* sand = set_->GetBlock("Sand");
        const Block* water = set_->GetBlock("Water");
        const Block* stone = set_->GetBlock("Stone");
        ASSERT_TRUE(sand && water && stone);
        for (int z = LO; z <= HI; ++z)
            for (int x = LO; x <= HI; ++x) {
                for (int y = 0; y <= FLOOR_Y; ++y) map_->SetBlock(sand, x, y, z);
                for (int y = FLOOR_Y + 1; y <= TOP_Y; ++y)
                    map_->SetBlock(z >= CLIFF_Z ? stone : water, x, y, z);
                if (z >= CLIFF_Z)
                    for (int y = TOP_Y + 1; y <= TOP_Y + 6; ++y) map_->SetBlock(stone, x, y, z);
            }
        for (int cz = -2; cz <= 2; ++cz)
            for (int cx = -2; cx <= 2; ++cx) {
                columns_.SetBuilt(cx, cz);
                ChunkSunLightComputer::ComputeRays(*map_, cx, cz);
            }
        for (int cz = -2; cz <= 2; ++cz)
            for (int cx = -2; cx <= 2; ++cx) {
                ChunkSunLightComputer::Scatter(*map_, columns_, cx, cz);
                for (int cy = 0; cy <= 2; ++cy) map_->SetDirty({cx, cy, cz});
            }
    }
    void TearDown() override {
        backend_.reset();
        engine_.reset();
    }

    // The eye at `height`, looking level along +z (turned by `yaw` degrees).
    std::shared_ptr<Texture> Shoot(float height, float yaw = 0, float pitch = 0) {
        Transform& t = camera_->transform();
        t.localPosition = {0.0f, height, 4.0f};
        t.localRotation = glm::quat(glm::radians(glm::vec3(pitch, yaw, 0)));
        for (int i = 0; i < SETTLE_FRAMES; ++i) engine_->Frame(1.0 / 60);
        const std::string name = "water-" + std::to_string(int(height * 100)) + "-" +
                                 std::to_string(int(yaw)) + "-" + std::to_string(int(pitch));
        fs::path file = tmp_ / (name + ".png");
        EXPECT_TRUE(backend_->SaveScreenshot(file.string()));
        if (const char* keep = std::getenv("VEXLINGS_KEEP_PICTURES"))
            fs::copy_file(file, fs::path(keep) / (name + ".png"),
                          fs::copy_options::overwrite_existing);
        return Texture::LoadPng(file);
    }

    TempDir tmp_{"water-picture"};
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Backend> backend_;
    Camera* camera_ = nullptr;
    BlockSet* set_ = nullptr;
    Map* map_ = nullptr;
    ColumnMap columns_;
};

// What a picture shows about the water line, row bands of the screen.
struct Reading {
    float lower;        // the lower half, below the band at the horizon
    float horizon;      // the band just below the middle: the water near the horizon
    float centreStep;   // the lower half's step in brightness across the centre line
    float top, bottom;  // the top and bottom tenth
};

Reading Read(const Texture& t) {
    const int w = t.width, h = t.height, band = h / 12;
    Reading r;
    r.horizon = Mean(t, 0, h / 2, w, h / 2 + band);
    r.lower = Mean(t, 0, h / 2 + band, w, h);
    // Halves a quarter of the screen wide, so the tiles' pattern averages out.
    r.centreStep = std::abs(Mean(t, w / 4, h / 2 + band, w / 2, h) -
                            Mean(t, w / 2, h / 2 + band, 3 * w / 4, h));
    r.top = Mean(t, 0, 0, w, h / 10);
    r.bottom = Mean(t, 0, h - h / 10, w, h);
    return r;
}

// Through the surface at eye heights close round it, looking level: the
// near plane never cuts the surface, so the lower half shows water (not the
// unfogged depths, near black) and no edge runs down the centre line.
TEST_F(WaterPicture, TheWaterLineHoldsAtEveryEyeHeightThroughTheSurface) {
    constexpr float DARKER_MARGIN = 40;  // luma the lower half may fall below the far water
    constexpr float EDGE_MARGIN = 3;     // luma step allowed across the centre line
    constexpr float DEPTHS_FLOOR = 25;   // under water, the lower half is dim, not black
    for (float above :
         {-0.14f, -0.1f, -0.024f, -0.005f, 0.0f, 0.005f, 0.02f, 0.056f, 0.1f, 0.14f, 0.3f}) {
        SCOPED_TRACE("eye " + std::to_string(above) + " above the surface");
        const Reading r = Read(*Shoot(SURFACE + above));
        EXPECT_LT(r.centreStep, EDGE_MARGIN);
        if (above >= 0) {
            EXPECT_GT(r.lower, r.horizon - DARKER_MARGIN)
                << "lower half " << r.lower << ", the far water " << r.horizon;
        } else {
            EXPECT_GT(r.lower, DEPTHS_FLOOR);
            EXPECT_GT(r.top, r.lower) << "the surface above is the light side";
        }
    }
}

// Under water, turned away from anything near: up is lighter than down.
TEST_F(WaterPicture, UnderWaterUpAndDownStayReadable) {
    constexpr float GRADIENT = 30;  // luma from the bottom tenth to the top tenth
    // Deep enough that the surface itself is lost in the murk.
    for (float pitch : {0.0f, -20.0f, 20.0f}) {
        SCOPED_TRACE("pitch " + std::to_string(pitch));
        const Reading r = Read(*Shoot(SURFACE - 6.0f, 90, pitch));
        EXPECT_GT(r.top, r.bottom + GRADIENT) << r.top << " over " << r.bottom;
    }
}

}  // namespace
