/*
 * Checks the figures behind the debug overlay and the text lines built from them, without opening
 * a window. Frame times go into a bounded store that answers quantiles; the overlay lines combine
 * those with the scene's player, the world figures from a provider component and the draw counts
 * passed in.
 */
#include <gtest/gtest.h>

#include "engine/DebugInfoProvider.h"
#include "engine/Engine.h"
#include "services/FrameTimes.h"
#include "ui/DebugOverlay.h"

namespace {

TEST(FrameTimes, MedianAndP99OverTheKeptFrames) {
    FrameTimes t(100);
    // With no frames stored a quantile is 0.
    EXPECT_EQ(t.Quantile(0.5), 0);
    for (int i = 1; i <= 100; ++i) t.Add(i);
    // With 1 to 100 stored, the median is the lower of the two middle values, 50 rather than 50.5.
    EXPECT_EQ(t.Quantile(0.5), 50);
    EXPECT_EQ(t.Quantile(0.99), 99);
    EXPECT_EQ(t.Quantile(1.0), 100);
    for (int i = 0; i < 100; ++i) t.Add(5);  // the old frames are gone
    EXPECT_EQ(t.Quantile(0.99), 5);
    // The count stops at the capacity of 100 although 200 times were added.
    EXPECT_EQ(t.count(), 100u);
}

// Stands in for the real world with fixed, distinct figures, so a swapped pair would show in the
// text.
struct World : Component, DebugInfoProvider {
    void FillDebugInfo(DebugWorldInfo& info) override {
        info.chunks = 12;
        info.meshes = 9;
        info.pointedCell = glm::ivec3(3, 51, -2);
        info.blockLight = 1;
        info.sunLight = 15;
    }
};

TEST(DebugOverlay, LinesCarryTimesPositionCountsAndLight) {
    Engine engine;
    engine.RegisterScene("O", [](Scene& s) {
        GameObject& p = s.CreateObject("Player");
        p.SetTag("Player");
        p.transform().localPosition = {1.5f, 60, -3};
        s.CreateObject("Map").AddComponent<World>();
    });
    engine.LoadScene("O");
    FrameTimes times;
    // A steady 20 ms gives 1000 / 20 = 50 fps.
    for (int i = 0; i < 10; ++i) times.Add(20);
    auto lines = DebugOverlayLines(engine.scene(), times, {7, 1234, 5});
    std::string all;
    for (auto& l : lines) all += l + "\n";
    EXPECT_NE(all.find("50 fps"), std::string::npos) << all;
    EXPECT_NE(all.find("20.00 ms median"), std::string::npos) << all;
    EXPECT_NE(all.find("position 1.50 60.00 -3.00"), std::string::npos) << all;
    EXPECT_NE(all.find("chunks 12  meshes 9"), std::string::npos) << all;
    EXPECT_NE(all.find("draw calls 7  triangles 1234"), std::string::npos) << all;
    EXPECT_NE(all.find("pointed 3 51 -2  block light 1  sun light 15"), std::string::npos) << all;
}

TEST(DebugOverlay, UnknownWorldFiguresShowAsQuestionMarks) {
    Engine engine;
    engine.RegisterScene("E", [](Scene&) {});
    engine.LoadScene("E");
    // No player, provider or frame times here: the lines must still be built, with placeholders in
    // place of figures.
    auto lines = DebugOverlayLines(engine.scene(), FrameTimes(), {});
    std::string all;
    for (auto& l : lines) all += l + "\n";
    EXPECT_NE(all.find("chunks ?  meshes ?"), std::string::npos) << all;
    EXPECT_NE(all.find("pointed -"), std::string::npos) << all;
}

}  // namespace
