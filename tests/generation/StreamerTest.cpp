#include <gtest/gtest.h>

#include "creatures/GameState.h"
#include "generation/WorldGenerator.h"
#include "mesh/ChunkRenderer.h"
#include "support/TestWorld.h"
#include "world/ColumnMap.h"

namespace {

TEST(ColumnMap, ClosestEmptyColumnOrder) {
    ColumnMap columns;
    const Vector3i expected[] = {{0, 0, 0},   {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}, {0, 0, 1},
                                 {-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 0, -2}};
    for (const Vector3i& e : expected) {
        const std::optional<Vector3i> c = columns.GetClosestEmptyColumn(0, 0, 6);
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(*c, e);
        columns.SetBuilt(c->x, c->z);
    }
    // The disc of radius 6 holds 113 columns; then the search finds nothing.
    int found = int(std::size(expected));
    while (auto c = columns.GetClosestEmptyColumn(0, 0, 6)) {
        EXPECT_LE(c->x * c->x + c->z * c->z, 36);
        columns.SetBuilt(c->x, c->z);
        ++found;
    }
    EXPECT_EQ(found, 113);
}

TEST(ColumnMap, RadiusOneIsTheCentreAndItsSides) {
    ColumnMap columns;
    int found = 0;
    while (auto c = columns.GetClosestEmptyColumn(5, -3, 1)) {
        EXPECT_EQ(std::abs(c->x - 5) + std::abs(c->z + 3) <= 1, true) << c->x << "," << c->z;
        columns.SetBuilt(c->x, c->z);
        ++found;
    }
    EXPECT_EQ(found, 5);
    EXPECT_FALSE(columns.IsBuilt(4, -4));  // a diagonal neighbour
}

TEST(WorldGenerator, CameraColumnTruncatesBeforeTheShift) {
    struct Case {
        float x;
        int column;
    };
    for (const Case& c : {Case{-0.5f, 0}, Case{-1.0f, -1}, Case{-17.0f, -2}, Case{-15.9f, -1},
                          Case{15.9f, 0}, Case{16.0f, 1}, Case{-160.5f, -10}}) {
        EXPECT_EQ(WorldGenerator::CameraColumn(c.x, 0.0f).x, c.column) << c.x;
        EXPECT_EQ(WorldGenerator::CameraColumn(0.0f, c.x).z, c.column) << c.x;
    }
}

TEST(WorldGenerator, TreeGeneratorsPairWoodAndLeaves) {
    TestWorld w({"Dirt", "Wood", "Leaves", "Wood", "Leaves", "Leaves"}, 1,
                [](TestWorld& t) { t.mapObject->AddComponent<WorldGenerator>(); });
    const auto& trees = w.mapObject->GetComponent<WorldGenerator>()->GetTreeGenerators();
    const auto woods = w.blockSet->GetBlocks("Wood");
    const auto leaves = w.blockSet->GetBlocks("Leaves");
    ASSERT_EQ(trees.size(), 3u);
    EXPECT_EQ(trees[0]->GetWood(), woods[0]);
    EXPECT_EQ(trees[1]->GetWood(), woods[1]);
    EXPECT_EQ(trees[2]->GetWood(), woods[0]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(trees[size_t(i)]->GetLeaves(), leaves[size_t(i)]);
}

TEST(WorldGenerator, NoWoodOrNoLeavesMeansNoTrees) {
    struct Case {
        std::initializer_list<const char*> names;
        const char* missing;
    };
    for (const Case& c : {Case{{"Water", "Dirt", "Leaves"}, "\"Wood\""},
                          Case{{"Water", "Dirt", "Wood"}, "\"Leaves\""}}) {
        TestWorld w(c.names, 1, [](TestWorld& t) { t.mapObject->AddComponent<WorldGenerator>(); });
        auto* streamer = w.mapObject->GetComponent<WorldGenerator>();
        EXPECT_TRUE(streamer->GetTreeGenerators().empty());
        int warnings = 0;
        for (const std::string& line : w.engine.log.ring())
            if (line.find(c.missing) != std::string::npos) ++warnings;
        EXPECT_EQ(warnings, 1) << c.missing;
        // A column still goes through every stage.
        for (int i = 0; i < 40 && streamer->GetStats().columnsBuilt == 0; ++i)
            w.engine.Frame(1.0 / 60.0);
        EXPECT_EQ(streamer->GetStats().columnsBuilt, 1);
    }
}

TEST(WorldGenerator, BuildColumnSkipsMissingChunksWithoutWaiting) {
    TestWorld w({"Stone"}, 1, [](TestWorld& t) { t.mapObject->AddComponent<WorldGenerator>(); });
    auto* streamer = w.mapObject->GetComponent<WorldGenerator>();
    streamer->SetEnabled(false);  // no streaming, only the routine under test
    const Block* stone = w.B("Stone");
    w.map->SetBlock(stone, 3, 5, 3);    // chunk layer 0
    w.map->SetBlock(stone, 3, 40, 3);   // layer 2; layer 1 stays absent
    w.map->SetBlock(stone, 20, 70, 3);  // another column reaches layer 4
    auto token = std::make_shared<LifeToken>();
    RoutineHandle h = w.engine.routines.Start(streamer->BuildColumn(0, 0), streamer, token);
    int frames = 0;
    while (h.running() && frames < 10) {
        w.engine.Frame(1.0 / 60.0);
        ++frames;
    }
    EXPECT_EQ(frames, 2);  // one frame per chunk that exists
    for (int cy : {0, 2}) {
        Chunk* chunk = w.map->GetChunk(Vector3i(0, cy, 0));
        ASSERT_NE(chunk, nullptr);
        ChunkRenderer* r = chunk->GetChunkRenderer();
        ASSERT_NE(r, nullptr) << cy;
        EXPECT_NE(r->filter->mesh, nullptr) << cy;  // built on its own update
    }
}

// The streamer on a map whose block set holds nothing: every stage runs but
// leaves only air, so the 113 start-up columns take a few hundred frames.
struct EmptyWorld {
    explicit EmptyWorld(int firstTime = 0, int rate = 0)
        : w({}, 1, [&](TestWorld& t) {
              Scene& scene = t.engine.scene();
              GameObject& player = scene.CreateObject("Player");
              player.SetTag("Player");
              camera = &scene.CreateObject("Main Camera", &player);
              camera->SetTag("MainCamera");
              loading = &scene.CreateObject("Loading");
              controls = &scene.CreateObject("Controls");
              rateObject = &scene.CreateObject("CanvasRate");
              rateObject->SetActive(false);
              t.engine.keys.SetInt("FirstTime", firstTime);
              t.engine.keys.SetInt("Rate", rate);
              streamer = &t.mapObject->AddComponent<WorldGenerator>();
              streamer->loading = loading->ref();
              streamer->controlsRig = controls->ref();
              streamer->canvas_Rate = rateObject->ref();
          }) {}

    // Frames until `done` holds; false after `limit` frames.
    template <class F>
    bool RunUntil(F&& done, int limit = 5000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            w.engine.Frame(1.0 / 60.0);
        }
        return done();
    }

    // Set while `w` is built, so declared (and initialised) before it.
    GameObject* camera = nullptr;
    GameObject* loading = nullptr;
    GameObject* controls = nullptr;
    GameObject* rateObject = nullptr;
    WorldGenerator* streamer = nullptr;
    TestWorld w;
};

class StreamerStartUp : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedGameState(); }
    void TearDown() override { ResetSharedGameState(); }
};

TEST_F(StreamerStartUp, LoadingScreenUntilTheFiftyFifthColumnIsLit) {
    EmptyWorld e(2, 0);
    WorldGenerator& s = *e.streamer;
    int64_t litFrame = -1;
    for (int frame = 0; frame < 3000 && litFrame < 0; ++frame) {
        e.w.engine.Frame(1.0 / 60.0);
        if (s.GetTimeLoading() <= 54) {
            // The routine's lighting step runs after the per-frame step.
            ASSERT_TRUE(e.loading->activeSelf()) << frame;
            ASSERT_FALSE(e.controls->activeSelf()) << frame;
            ASSERT_FALSE(WorldGenerator::load_end);
        } else {
            litFrame = frame;
        }
    }
    ASSERT_EQ(s.GetTimeLoading(), 55);
    // Still up in the frame of the 55th lighting step ...
    EXPECT_TRUE(e.loading->activeSelf());
    EXPECT_FALSE(WorldGenerator::load_end);
    // ... and gone from the next one on.
    e.w.engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(e.loading->activeSelf());
    EXPECT_TRUE(e.controls->activeSelf());
    EXPECT_TRUE(WorldGenerator::load_end);
    EXPECT_TRUE(e.rateObject->activeSelf());
    ASSERT_TRUE(s.GetStats().loadEndFrame.has_value());
    EXPECT_EQ(*s.GetStats().loadEndFrame, litFrame + 1);
    EXPECT_EQ(s.GetLoadEndCount(), 1);

    // Later frames leave the screens alone; load_end stays set.
    e.rateObject->SetActive(false);
    e.loading->SetActive(true);
    for (int i = 0; i < 20; ++i) e.w.engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(e.loading->activeSelf());
    EXPECT_FALSE(e.rateObject->activeSelf());
    EXPECT_TRUE(WorldGenerator::load_end);
    EXPECT_EQ(s.GetLoadEndCount(), 1);
}

TEST_F(StreamerStartUp, RatingPromptOnlyFromTheSecondGameUntilRated) {
    struct Case {
        int firstTime, rate;
        bool shown;
    };
    for (const Case& c : {Case{0, 0, false}, Case{1, 0, false}, Case{2, 0, true}, Case{7, 0, true},
                          Case{2, 1, false}, Case{3, 5, false}}) {
        EmptyWorld e(c.firstTime, c.rate);
        e.streamer->EndLoading(e.loading, e.controls);
        EXPECT_EQ(e.rateObject->activeSelf(), c.shown) << c.firstTime << "," << c.rate;
        EXPECT_FALSE(e.loading->activeSelf());
        EXPECT_TRUE(e.controls->activeSelf());
        EXPECT_TRUE(WorldGenerator::load_end);
        EXPECT_EQ(e.w.engine.keys.GetInt("Rate"), c.rate);
    }
}

TEST_F(StreamerStartUp, StartUpDiscThenColumnsAroundTheCamera) {
    EmptyWorld e;
    WorldGenerator& s = *e.streamer;
    ASSERT_TRUE(e.RunUntil([&] { return s.GetStats().columnsBuilt == 113; }));
    // The runs after the 113th find nothing until the start-up phase ends.
    ASSERT_TRUE(e.RunUntil([&] { return s.GetRuns() > WorldGenerator::START_RUNS; }));
    for (int i = 0; i < 10; ++i) e.w.engine.Frame(1.0 / 60.0);
    EXPECT_EQ(s.GetStats().columnsBuilt, 113);
    EXPECT_TRUE(WorldGenerator::load_end);

    // x -160.5 truncates to -160, column -10 (not -11).
    e.camera->transform().SetPosition(glm::vec3(-160.5f, 80.0f, -0.5f));
    const Vector3i order[] = {{-10, 0, 0}, {-10, 0, -1}, {-11, 0, 0}, {-9, 0, 0}, {-10, 0, 1}};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(e.RunUntil([&] { return s.GetStats().columnsBuilt == 114 + i; }));
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(s.GetColumnMap().IsBuilt(order[k].x, order[k].z), k <= i) << i << " " << k;
    }
    for (int i = 0; i < 50; ++i) e.w.engine.Frame(1.0 / 60.0);
    EXPECT_EQ(s.GetStats().columnsBuilt, 118);  // diagonal neighbours are never taken
    EXPECT_FALSE(s.GetColumnMap().IsBuilt(-11, -1));
}

}  // namespace
