/*
 * Checks the two light stores. The plain one keeps a level per position and never reads below 1 in
 * these tests; the sun one adds a height per column and answers 15 from that height up, hiding the
 * stored level. Raising a level is separate from setting it, and reports whether anything changed.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "world/LightMap.h"
#include "world/SunLightMap.h"

TEST(LightMap, UnwrittenAndZeroCellsReadOne) {
    LightMap lights;
    EXPECT_EQ(lights.GetLight(0, 0, 0), 1);
    EXPECT_EQ(lights.GetLight(Vector3i(-40, 300, 7)), 1);
    lights.SetLight(9, 2, 2, 2);
    EXPECT_EQ(lights.GetLight(3, 2, 2), 1);  // stored 0 inside an existing cell
    lights.SetLight(0, 2, 2, 2);
    EXPECT_EQ(lights.GetLight(2, 2, 2), 1);
}

TEST(LightMap, SetMaxLightOnlyRaises) {
    LightMap lights;
    // The steps act on one position in turn, so each expected reading depends on the steps before
    // it.
    struct Step {
        uint8_t light;
        bool raised;
        uint8_t reads;
    } steps[] = {
        {0, false, 1},                 // 0 never raises anything
        {5, true, 5},  {5, false, 5},  // equal is not a raise
        {3, false, 5}, {15, true, 15},
    };
    for (auto& s : steps) {
        EXPECT_EQ(lights.SetMaxLight(s.light, Vector3i(-3, 4, 17)), s.raised) << int(s.light);
        EXPECT_EQ(lights.GetLight(-3, 4, 17), s.reads) << int(s.light);
    }
    lights.SetLight(2, -3, 4, 17);  // removal lowers unconditionally
    EXPECT_EQ(lights.GetLight(-3, 4, 17), 2);
}

TEST(LightMap, NegativeCoordinatesSplitByFloorDivision) {
    LightMap lights;
    lights.SetLight(7, -1, -1, -1);
    const Chunk3D<uint8_t>* cell = lights.GetLights().GetChunk(-1, -1, -1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Get(15, 15, 15), 7);
    // -16 = -1 * 16 + 0 is the lowest position of chunk -1. One further down, -17 belongs to chunk
    // -2, which does not exist, and reads 1.
    lights.SetLight(4, -16, 0, 0);
    ASSERT_NE(lights.GetLights().GetChunk(-1, 0, 0), nullptr);
    EXPECT_EQ(lights.GetLights().GetChunk(-1, 0, 0)->Get(0, 0, 0), 4);
    EXPECT_EQ(lights.GetLight(-17, 0, 0), 1);
}

TEST(LightMap, ReadsNeverCreateCells) {
    LightMap lights;
    lights.SetLight(3, 0, 0, 0);
    // The results are dropped on purpose: what counts is that reads on both sides of zero leave
    // the bounds at the single written chunk.
    for (int i = -100; i < 100; i += 7) lights.GetLight(i, i, -i);
    EXPECT_EQ(lights.GetLights().GetChunks().GetMin(), Vector3i(0, 0, 0));
    EXPECT_EQ(lights.GetLights().GetChunks().GetMax(), Vector3i(1, 1, 1));
}

namespace {
// One column (5, 9) with sun height 20; its ray cell covers columns 0..15 x 0..15.
struct SunColumn : ::testing::Test {
    SunLightMap sun;
    // Storing one height also creates the ray cell around it, so the other columns there hold
    // height 0.
    void SetUp() override { sun.SetSunHeight(20, 5, 9); }
};
}  // namespace

TEST_F(SunColumn, DirectSunReadsFifteenFromTheSunHeightUp) {
    for (int y : {20, 21, 200}) {
        EXPECT_EQ(sun.GetLight(5, y, 9), 15) << y;
        EXPECT_TRUE(sun.IsSunLight(5, y, 9)) << y;
    }
    EXPECT_EQ(sun.GetLight(5, 19, 9), 1);  // shade, nothing spread yet
    EXPECT_FALSE(sun.IsSunLight(5, 19, 9));
    sun.SetLight(6, 5, 19, 9);
    EXPECT_EQ(sun.GetLight(5, 19, 9), 6);
    // A neighbouring column in the same ray cell has height 0: all of y >= 0 in sun.
    EXPECT_EQ(sun.GetLight(6, 0, 9), 15);
    EXPECT_EQ(sun.GetLight(6, -1, 9), 1);
}

TEST_F(SunColumn, SetMaxLightIsRefusedInDirectSun) {
    EXPECT_FALSE(sun.SetMaxLight(10, 5, 20, 9));
    // y 20 falls in chunk layer 1, as 20 / 16 = 1. Its absence shows the call returned before
    // storing anything.
    EXPECT_EQ(sun.GetLights().GetChunk(0, 1, 0), nullptr);  // nothing written
    EXPECT_TRUE(sun.SetMaxLight(10, Vector3i(5, 19, 9)));
    EXPECT_FALSE(sun.SetMaxLight(10, 5, 19, 9));
    EXPECT_EQ(sun.GetLight(5, 19, 9), 10);
}

TEST_F(SunColumn, SetLightInDirectSunStaysHiddenUntilTheSunRises) {
    // Unlike SetMaxLight, SetLight stores the 4 even in direct sun. It shows once the height is
    // 30, because 25 is then below it.
    sun.SetLight(4, 5, 25, 9);
    EXPECT_EQ(sun.GetLight(5, 25, 9), 15);
    sun.SetSunHeight(30, 5, 9);  // a roof put over the column
    EXPECT_EQ(sun.GetLight(5, 25, 9), 4);
    EXPECT_EQ(sun.GetLight(5, 30, 9), 15);
    sun.SetLight(9, Vector3i(0, 1, 0), Vector3i(5, 9, 9));  // chunk/local form: world y 25
    EXPECT_EQ(sun.GetLight(5, 25, 9), 9);
}

TEST_F(SunColumn, ChunkAndLocalFormsAgreeWithTheWorldForm) {
    sun.SetLight(7, 5, 3, 9);
    Vector3i chunk(0, 0, 0), local(5, 3, 9);
    EXPECT_EQ(sun.GetLight(chunk, local, 3), sun.GetLight(5, 3, 9));
    EXPECT_EQ(sun.GetLight(chunk, local, 3), 7);
    // Only the x and z parts pick the column; the last argument is the world height compared with
    // 20.
    EXPECT_TRUE(sun.IsSunLight(Vector3i(0, 7, 0), Vector3i(5, 0, 9), 20));  // y parts unused
    EXPECT_FALSE(sun.IsSunLight(chunk, local, 19));
    EXPECT_THROW(sun.GetLight(chunk, Vector3i(16, 0, 0), 0), std::out_of_range);
    EXPECT_THROW(sun.IsSunLight(chunk, Vector3i(0, 0, -1), 0), std::out_of_range);
}

TEST(SunLightMap, ColumnWithoutARayCellIsNeverDirectSunInTheChunkForm) {
    SunLightMap sun;
    // No height stored for any column of ray cell (2, 2).
    EXPECT_EQ(sun.GetSunHeight(40, 40), 0);
    // The world form compares y with the default height 0, so it reports sun from 0 up.
    EXPECT_TRUE(sun.IsSunLight(40, 0, 40));
    EXPECT_TRUE(sun.IsSunLight(40, 100, 40));
    EXPECT_FALSE(sun.IsSunLight(40, -1, 40));
    // Chunk (2, 2) with local (8, 8) is the same column, 2 * 16 + 8 = 40, but this form needs an
    // existing ray cell. GetLight and SetMaxLight agree with it: the first reads 1 and the second
    // accepts a level.
    EXPECT_FALSE(sun.IsSunLight(Vector3i(2, 0, 2), Vector3i(8, 0, 8), 100));
    EXPECT_EQ(sun.GetLight(40, 100, 40), 1);  // never 15 there
    EXPECT_TRUE(sun.SetMaxLight(8, 40, 100, 40));
    EXPECT_EQ(sun.GetLight(40, 100, 40), 8);
}

TEST(SunLightMap, SunHeightIsShortAndSplitsNegativeColumns) {
    SunLightMap sun;
    sun.SetSunHeight(70000, -1, -17);  // truncated to 16 bits
    // 70000 - 65536 = 4464 is what 16 bits keep. The column lies in ray cell (-1, -2) at local
    // (15, 15), since -17 = -2 * 16 + 15.
    EXPECT_EQ(sun.GetSunHeight(-1, -17), int16_t(70000));
    ASSERT_NE(sun.GetRays().GetChunk(-1, -2), nullptr);
    EXPECT_EQ(sun.GetRays().GetChunk(-1, -2)->Get(15, 15), int16_t(70000));
    EXPECT_EQ(sun.GetSunHeight(0, -17), 0);
}
