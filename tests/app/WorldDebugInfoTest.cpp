/*
 * Runs the Game scene headless for 1000 frames, tilts the view down near the end, then fills the
 * overlay's figures once and compares them with a separate count of the world and with the map's
 * own light.
 */
#include <gtest/gtest.h>

#include "app/WorldReport.h"
#include "backends/headless/HeadlessBackend.h"
#include "mesh/WorldCounts.h"
#include "scenes/SceneData.h"
#include "scenes/WorldDebugInfo.h"
#include "support/QuietConfig.h"
#include "world/Map.h"

// The overlay's world figures after the start-up load, looking down at the
// ground in front of the player.
TEST(WorldDebugInfo, CountsTheWorldAndReadsTheLightInFrontOfThePointedFace) {
    auto backend = CreateHeadlessBackend();
    Engine engine{QuietConfig(1)};
    engine.SetBackend(backend.get());
    RegisterScenes(engine);
    engine.LoadScene("Game");
    engine.inputSource = [](Input& input, int64_t frame) {
        // Sixty frames of -5 add up to -300 of mouse input; the loop's last frames then run with
        // the view at rest.
        if (frame >= 900 && frame < 960) input.AddAxis("Mouse Y", -5.0f);  // tilt down
    };
    for (int i = 0; i < 1000; ++i) engine.Frame(1.0 / 60);

    auto* provider = engine.scene().FindObjectOfType<WorldDebugInfo>();
    ASSERT_NE(provider, nullptr);
    DebugWorldInfo info;
    provider->FillDebugInfo(info);
    WorldCounts counts = CountWorld(engine.scene(), *provider->gameObject().GetComponent<Map>());
    EXPECT_GT(info.chunks, 0);
    EXPECT_EQ(info.chunks, counts.chunks);
    EXPECT_EQ(info.meshes, counts.meshes);
    ASSERT_TRUE(info.pointedCell) << "looking down from the ground must point at a block";
    const Map& map = *provider->gameObject().GetComponent<Map>();
    Vector3i cell{info.pointedCell->x, info.pointedCell->y, info.pointedCell->z};
    // The pointed cell is the open one before the face, not the block that was hit, so the light
    // read there is not that of a solid block's inside.
    EXPECT_TRUE(map.GetBlock(cell).IsEmpty() || !map.GetBlock(cell).IsSolid());
    EXPECT_GE(info.blockLight, 1);
    EXPECT_LE(info.blockLight, 15);
    EXPECT_EQ(info.sunLight, map.GetSunLightmap().GetLight(cell));
}
