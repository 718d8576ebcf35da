#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "TempDir.h"
#include "backends/sdl/SdlBackend.h"
#include "engine/Camera.h"
#include "engine/CameraMatrices.h"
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
constexpr int SETTLE_FRAMES = 12;
// A dead-end tunnel three wide and three high along +z through stone, its
// end wall the cells at z = END_Z; the lamp sits in the end wall's right side.
constexpr int HALF_WIDTH = 1, FLOOR_Y = 8, ROOF_Y = 11, START_Z = -6, END_Z = 4;
constexpr int EYE_Y = FLOOR_Y + 1;
const Vector3i LAMP_CELL{HALF_WIDTH, EYE_Y, END_Z};

float Luma(const Texture& t, glm::vec2 p) {
    int x = std::clamp(int(p.x), 0, t.width - 1), y = std::clamp(int(p.y), 0, t.height - 1);
    const uint8_t* px = &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
    return 0.3f * px[0] + 0.59f * px[1] + 0.11f * px[2];
}

// Mean luma over a small square around `center`, so the tile's pattern averages out.
float MeanLuma(const Texture& t, glm::vec2 center, int half = 3) {
    float sum = 0;
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx, ++n) sum += Luma(t, center + glm::vec2(dx, dy));
    return sum / float(n);
}

// The real block set and renderer: a lamp in a dark tunnel, then the same
// tunnel opened to the sky with the lamp taken out.
class LampPicture : public testing::Test {
protected:
    void SetUp() override {
        OffscreenGame game = MakeOffscreenGame(WIDTH, HEIGHT, tmp_ / "data");
        engine_ = std::move(game.engine);
        backend_ = std::move(game.backend);
        Scene& scene = engine_->scene();
        scene.Build([&] {
            GameObject& cam = scene.CreateObject("Main Camera");
            cam.SetTag("MainCamera");
            cam.transform().localPosition = {0.0f, float(EYE_Y), END_Z - 5.0f};
            cam.AddComponent<Camera>();
            GameObject& world = scene.CreateObject("Map");
            set_ = &world.AddComponent<BlockSet>();
            LoadBlockSet(*set_, fs::path(VEXLINGS_SOURCE_DIR) / "content" / "blocks.json");
            map_ = &world.AddComponent<Map>();
            world.AddComponent<ChunkMeshes>();
        });
        stone_ = set_->GetBlock("Stone");
        ASSERT_NE(stone_, nullptr);
        for (int z = -16; z < 32; ++z)
            for (int y = 0; y <= ROOF_Y + 1; ++y)
                for (int x = -16; x < 32; ++x) map_->SetBlock(stone_, x, y, z);
        for (int z = START_Z; z < END_Z; ++z)
            for (int y = FLOOR_Y; y < ROOF_Y; ++y)
                for (int x = -HALF_WIDTH; x <= HALF_WIDTH; ++x)
                    map_->SetBlock(BlockData(), x, y, z);
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx) {
                columns_.SetBuilt(cx, cz);
                ChunkSunLightComputer::ComputeRays(*map_, cx, cz);
                ChunkSunLightComputer::Scatter(*map_, columns_, cx, cz);
            }
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx) map_->SetDirty({cx, 0, cz});
    }
    void TearDown() override {
        backend_.reset();
        engine_.reset();
    }

    std::shared_ptr<Texture> Shoot(const std::string& name) {
        // Chunk builds are spread over frames.
        for (int i = 0; i < SETTLE_FRAMES; ++i) engine_->Frame(1.0 / 60);
        fs::path file = tmp_ / (name + ".png");
        EXPECT_TRUE(backend_->SaveScreenshot(file.string()));
        return Texture::LoadPng(file);
    }
    glm::vec2 Screen(glm::vec3 world) {
        CameraView view = ComputeCameraView(*FindMainCamera(engine_->scene()), {WIDTH, HEIGHT});
        return *WorldToScreen(view, world);
    }
    void Edit(const Block* block, Vector3i pos) {
        SetBlockAndRecompute(*map_, block ? BlockData(block) : BlockData(), pos);
    }

    TempDir tmp_{"lamp-picture"};
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Backend> backend_;
    BlockSet* set_ = nullptr;
    Map* map_ = nullptr;
    const Block* stone_ = nullptr;
    ColumnMap columns_;
};

TEST_F(LampPicture, LampGlowsAndLightsTheWallBesideItNearlyAsDaylight) {
    const Block* lamp = set_->GetBlock("Lamp");
    ASSERT_NE(lamp, nullptr);
    // The end wall, a little off its centre to stay off the face edges, and the lamp's face.
    // Cells are centred on whole coordinates: the end wall's cell beside the
    // lamp, and the lamp's own face.
    glm::vec3 wall(-0.1f, EYE_Y + 0.05f, END_Z - 0.5f);
    glm::vec3 lampFace(LAMP_CELL.x, LAMP_CELL.y, LAMP_CELL.z - 0.5f);

    auto dark = Shoot("dark");
    float darkWall = MeanLuma(*dark, Screen(wall));
    EXPECT_LT(darkWall, 8) << "a closed tunnel without a light is black";

    Edit(lamp, LAMP_CELL);
    auto lit = Shoot("lamp");
    float litWall = MeanLuma(*lit, Screen(wall));
    float litLamp = MeanLuma(*lit, Screen(lampFace), 2);

    Edit(stone_, LAMP_CELL);
    for (int z = START_Z; z < END_Z; ++z)
        for (int y = ROOF_Y; y <= ROOF_Y + 1; ++y)
            for (int x = -HALF_WIDTH; x <= HALF_WIDTH; ++x) Edit(nullptr, {x, y, z});
    auto day = Shoot("day");
    float dayWall = MeanLuma(*day, Screen(wall));

    ASSERT_GT(dayWall, 60) << "the open tunnel's wall is in daylight";
    EXPECT_GE(litWall, 0.6f * dayWall) << "lamp-lit wall " << litWall << ", daylight " << dayWall;
    EXPECT_GT(litLamp, litWall * 0.9f) << "the lamp itself is drawn at its own light";
}

}  // namespace
