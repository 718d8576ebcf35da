#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/Camera.h"
#include "generation/LoadState.h"
#include "generation/WorldGenerator.h"
#include "mesh/ChunkRenderer.h"
#include "support/TestWorld.h"
#include "world/ColumnMap.h"

namespace {

TEST(ColumnMap, ClosestEmptyColumnOrder) {
    ColumnMap columns;
    const Vector3i expected[] = {{0, 0, 0},   {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}, {0, 0, 1},
                                 {-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 0, -2}};
    // Nearest first, ties by smallest z and then x: the four columns at distance 1 come as z -1,
    // then x -1 and 1 at z 0, then z 1.
    for (const Vector3i& e : expected) {
        const std::optional<Vector3i> c = columns.GetClosestEmptyColumn(0, 0, 6);
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(*c, e);
        columns.SetBuilt(c->x, c->z);
    }
    // The disc of radius 6 holds 113 columns; then the search finds nothing.
    int found = int(std::size(expected));
    // Ends only because each find is marked built; the count starts at the ten columns taken
    // above.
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
    // The radius is inclusive and compared as a squared distance: a side has 1 <= 1, a diagonal 2
    // > 1, which leaves five columns.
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
    // Truncation goes toward zero, the shift by 4 toward minus infinity. So -0.5 becomes 0 and
    // column 0, where flooring first would give -1; -15.9 becomes -15 and column -1.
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
    // There is one generator per Leaves block. The third has no wood at its own index, since there
    // are only two, and gets the first one.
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
        TestWorld w(
            c.names, 1, [](TestWorld& t) { t.mapObject->AddComponent<WorldGenerator>(); },
            StreamSettings(0));
        auto* streamer = w.mapObject->GetComponent<WorldGenerator>();
        EXPECT_TRUE(streamer->GetTreeGenerators().empty());
        int warnings = 0;
        for (const std::string& line : w.engine.log.ring())
            if (line.find(c.missing) != std::string::npos) ++warnings;
        EXPECT_EQ(warnings, 1) << c.missing;
        // A column still goes through every stage.
        for (int i = 0; i < 40 && streamer->GetStats().columnsBuilt == 0; ++i)
            w.engine.Frame(1.0 / 60.0);
        EXPECT_GE(streamer->GetStats().columnsBuilt, 1);
    }
}

// The streamer on a map whose block set holds nothing: every stage runs but
// leaves only air, so the 113 start-up columns take a few hundred frames.
struct EmptyWorld {
    explicit EmptyWorld(int threads = 0)
        : w(
              {}, 1,
              [&](TestWorld& t) {
                  Scene& scene = t.engine.scene();
                  player = &scene.CreateObject("Player");
                  player->SetTag("Player");
                  camera = &scene.CreateObject("Main Camera", player);
                  camera->SetTag("MainCamera");
                  loading = &scene.CreateObject("Loading");
                  controls = &scene.CreateObject("Controls");
                  rateObject = &scene.CreateObject("CanvasRate");
                  rateObject->SetActive(false);
                  streamer = &t.mapObject->AddComponent<WorldGenerator>();
                  streamer->loading = loading->ref();
                  streamer->controlsRig = controls->ref();
                  streamer->onLoadEnd = [this] {
                      ++loadEndCalls;
                      rateObject->SetActive(true);
                  };
              },
              StreamSettings(threads)) {}

    // Frames until `done` holds; false after `limit` frames and, as worker
    // threads may lag behind quick frames, ten seconds.
    template <class F>
    bool RunUntil(F&& done, int limit = 5000) {
        // The loop goes on while either bound is unspent, so a failure takes at least ten seconds
        // however fast the frames are. The condition is tested before each frame, which lets
        // callers put per-frame checks inside it.
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0;
             i < limit || std::chrono::steady_clock::now() - start < std::chrono::seconds(10);
             ++i) {
            if (done()) return true;
            w.engine.Frame(1.0 / 60.0);
        }
        // One more test, for the effect of the last frame.
        return done();
    }

    // Set while `w` is built, so declared (and initialised) before it.
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    GameObject* loading = nullptr;
    GameObject* controls = nullptr;
    GameObject* rateObject = nullptr;  // shown by the load-end hook
    int loadEndCalls = 0;
    WorldGenerator* streamer = nullptr;
    TestWorld w;
};

class StreamerStartUp : public ::testing::Test {
protected:
};

TEST_F(StreamerStartUp, LoadingScreenUntilTheFiftyFifthColumnIsLit) {
    EmptyWorld e;
    WorldGenerator& s = *e.streamer;
    int64_t litFrame = -1;
    for (int frame = 0; frame < 3000 && litFrame < 0; ++frame) {
        e.w.engine.Frame(1.0 / 60.0);
        if (s.GetTimeLoading() <= 54) {
            // The routine's lighting step runs after the per-frame step.
            ASSERT_TRUE(e.loading->activeSelf()) << frame;
            ASSERT_FALSE(e.controls->activeSelf()) << frame;
            ASSERT_FALSE(LoadState::Ended(e.w.engine.scene()));
        } else {
            litFrame = frame;
        }
    }
    ASSERT_GE(s.GetTimeLoading(), 55);
    // Still up in the frame of the 55th lighting step ...
    EXPECT_TRUE(e.loading->activeSelf());
    EXPECT_FALSE(LoadState::Ended(e.w.engine.scene()));
    // ... and gone from the next one on.
    e.w.engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(e.loading->activeSelf());
    EXPECT_TRUE(e.controls->activeSelf());
    EXPECT_TRUE(LoadState::Ended(e.w.engine.scene()));
    EXPECT_TRUE(e.rateObject->activeSelf());
    ASSERT_TRUE(s.GetStats().loadEndFrame.has_value());
    EXPECT_EQ(*s.GetStats().loadEndFrame, litFrame + 1);
    EXPECT_EQ(s.GetLoadEndCount(), 1);
    EXPECT_EQ(e.loadEndCalls, 1);

    // Later frames leave the screens alone; load_end stays set.
    e.rateObject->SetActive(false);
    e.loading->SetActive(true);
    for (int i = 0; i < 20; ++i) e.w.engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(e.loading->activeSelf());
    EXPECT_FALSE(e.rateObject->activeSelf());
    EXPECT_TRUE(LoadState::Ended(e.w.engine.scene()));
    EXPECT_EQ(s.GetLoadEndCount(), 1);
    EXPECT_EQ(e.loadEndCalls, 1);
}

// The flag belongs to the scene: another engine's world, loaded or not,
// never shows through.
TEST_F(StreamerStartUp, LoadingEndsInTheStreamersOwnSceneOnly) {
    EmptyWorld loaded;
    EmptyWorld other;
    loaded.streamer->EndLoading(loaded.loading, loaded.controls);
    EXPECT_TRUE(LoadState::Ended(loaded.w.engine.scene()));
    EXPECT_FALSE(LoadState::Ended(other.w.engine.scene()));
}

TEST_F(StreamerStartUp, EndingTheLoadSwapsTheScreensAndCallsTheGameOnce) {
    EmptyWorld e;
    e.streamer->EndLoading(e.loading, e.controls);
    EXPECT_FALSE(e.loading->activeSelf());
    EXPECT_TRUE(e.controls->activeSelf());
    EXPECT_TRUE(LoadState::Ended(e.w.engine.scene()));
    EXPECT_EQ(e.loadEndCalls, 1);
}

// The columns of the disc of `radius` around `centre` in the order the
// search takes them on: nearest first, ties by smallest z, then x.
std::vector<Vector3i> SearchOrder(Vector3i centre, int radius) {
    std::vector<Vector3i> order;
    // Collected by z and then x, which is already the order for ties.
    for (int z = centre.z - radius; z <= centre.z + radius; ++z)
        for (int x = centre.x - radius; x <= centre.x + radius; ++x) {
            const int dx = x - centre.x, dz = z - centre.z;
            if (dx * dx + dz * dz <= radius * radius) order.push_back(Vector3i(x, 0, z));
        }
    auto d = [&](Vector3i v) {
        return (v.x - centre.x) * (v.x - centre.x) + (v.z - centre.z) * (v.z - centre.z);
    };
    // The sort must be stable: it compares distance alone and relies on equal distances keeping
    // the order in which they were collected.
    std::stable_sort(order.begin(), order.end(),
                     [&](Vector3i a, Vector3i b) { return d(a) < d(b); });
    return order;
}

// Whether the built columns among `order` are exactly its first ones.
bool BuiltArePrefix(WorldGenerator& s, const std::vector<Vector3i>& order, int* count = nullptr) {
    // Counts the built columns up to the first gap; one built after the gap breaks the order. With
    // the first, second and fourth built, n stops at 2 and the fourth gives false. The count is
    // written only on success, so after a false result the caller still holds its earlier value.
    size_t n = 0;
    while (n < order.size() && s.IsColumnBuilt(order[n].x, order[n].z)) ++n;
    for (size_t i = n; i < order.size(); ++i)
        if (s.IsColumnBuilt(order[i].x, order[i].z)) return false;
    if (count) *count = int(n);
    return true;
}

// The fog (the camera's far clip) closes inside the last ring of columns kept
// built around the player, one column farther for each step of the view
// distance, which is held to its range.
TEST_F(StreamerStartUp, FogClosesInTheLastBuiltRingOfEachViewDistance) {
    EmptyWorld e;
    Camera& camera = e.camera->AddComponent<Camera>();
    float last = 0;
    for (int asked = WorldGenerator::MIN_VIEW_DISTANCE - 1;
         asked <= WorldGenerator::MAX_VIEW_DISTANCE + 1; ++asked) {
        SCOPED_TRACE("view distance " + std::to_string(asked));
        e.streamer->SetViewDistance(asked);
        const int r =
            std::clamp(asked, WorldGenerator::MIN_VIEW_DISTANCE, WorldGenerator::MAX_VIEW_DISTANCE);
        const float fog = camera.farClip;
        EXPECT_EQ(fog, WorldGenerator::FogDistance(r));
        EXPECT_GT(fog, float((r - 1) * CHUNK_SIZE)) << "within the last built ring";
        EXPECT_LE(fog, float(r * CHUNK_SIZE));
        if (asked > WorldGenerator::MIN_VIEW_DISTANCE + 1 &&
            asked <= WorldGenerator::MAX_VIEW_DISTANCE) {
            EXPECT_EQ(fog - last, float(CHUNK_SIZE)) << "a column farther per step";
        }
        last = fog;
    }
}

TEST_F(StreamerStartUp, ColumnsAreCommittedInSearchOrderWhateverTheThreads) {
    const std::vector<Vector3i> disc = SearchOrder(Vector3i::zero, WorldGenerator::START_RADIUS);
    ASSERT_EQ(disc.size(), 113u);
    ASSERT_EQ(disc[1], Vector3i(0, 0, -1));
    for (int threads : {0, 1, 3}) {
        SCOPED_TRACE(threads);
        EmptyWorld e(threads);
        WorldGenerator& s = *e.streamer;
        EXPECT_EQ(s.GetThreads(), threads);
        int built = 0;
        ASSERT_TRUE(e.RunUntil([&] {
            EXPECT_TRUE(BuiltArePrefix(s, disc, &built));
            return built == 113;
        }));
        EXPECT_TRUE(LoadState::Ended(e.w.engine.scene()));

        // The player walks off to column (-10, 0): x -160.5 truncates to
        // -160 before the shift, so column -10, not -11.
        e.player->transform().SetPosition(glm::vec3(-160.5f, 80.0f, -0.5f));
        std::vector<Vector3i> around = SearchOrder(Vector3i(-10, 0, 0), s.viewDistance);
        std::erase_if(around, [&](Vector3i c) { return s.IsColumnBuilt(c.x, c.z); });
        ASSERT_TRUE(e.RunUntil([&] {
            EXPECT_TRUE(BuiltArePrefix(s, around, &built));
            return built == int(around.size()) && s.GetPending() == 0;
        }));
        // The start disc's far side is unloaded; its near side is kept.
        for (int i = 0; i < 60; ++i) e.w.engine.Frame(1.0 / 60.0);
        EXPECT_FALSE(s.IsColumnBuilt(6, 0));
        EXPECT_EQ(s.GetMap()->GetChunk(Vector3i(6, 0, 0)), nullptr);
        EXPECT_TRUE(s.IsColumnBuilt(-4, 0));  // within view distance
        EXPECT_TRUE(s.IsColumnBuilt(-2, 0));  // within view distance + 2
        EXPECT_GT(s.GetStats().columnsUnloaded, 0);
        EXPECT_EQ(s.GetColumnsLoaded(), s.GetStats().columnsBuilt - s.GetStats().columnsUnloaded);
    }
}

}  // namespace
