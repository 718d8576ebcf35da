#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>

#include "Sanitized.h"
#include "engine/Camera.h"
#include "engine/MeshFilter.h"
#include "generation/WorldGenerator.h"
#include "horizon/FarTileBuilder.h"
#include "horizon/Horizon.h"
#include "support/TestWorld.h"

namespace {

// A streamed world with far terrain: player, camera, streamer and horizon.
struct FarWorld {
    FarWorld(int threads, int viewDistance, int radius,
             std::optional<WorldPacing> pacing = std::nullopt)
        : w(
              TERRAIN_BLOCKS, 5,
              [&](TestWorld& t) {
                  Scene& scene = t.engine.scene();
                  player = &scene.CreateObject("Player");
                  player->SetTag("Player");
                  GameObject& eye = scene.CreateObject("Main Camera", player);
                  eye.SetTag("MainCamera");
                  eye.AddComponent<Camera>();
                  camera = &eye;
                  streamer = &t.mapObject->AddComponent<WorldGenerator>();
                  horizon = &scene.CreateObject("Horizon").AddComponent<Horizon>();
              },
              Settings(threads, viewDistance, radius, pacing)) {}

    static GameSettings Settings(int threads, int viewDistance, int radius,
                                 std::optional<WorldPacing> pacing) {
        GameSettings s = StreamSettings(threads, viewDistance);
        s.horizon = radius;
        s.pacing = pacing;
        return s;
    }

    // Every built column near the player has its meshes made.
    bool Meshed() const {
        const glm::vec3 p = camera->transform().position();
        const Vector3i c = WorldGenerator::CameraColumn(p.x, p.z);
        const int r = WorldGenerator::MAX_VIEW_DISTANCE + WorldGenerator::UNLOAD_MARGIN;
        for (int z = c.z - r; z <= c.z + r; ++z)
            for (int x = c.x - r; x <= c.x + r; ++x)
                if (streamer->IsColumnBuilt(x, z) && !streamer->IsColumnReady(x, z)) return false;
        return true;
    }

    // Frames until, after a frame, the streamer is idle, its meshes made and
    // the horizon's layout in.
    bool Settle() {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 20000; ++i) {
            w.engine.Frame(1.0 / 60.0);
            ExpectRealAsShown();
            if (streamer->IsIdle() && horizon->IsFilled() && Meshed()) return true;
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) break;
        }
        return false;
    }

    // Walks the player to (x, z), a few blocks a frame.
    void WalkTo(float x, float z) {
        constexpr float STEP = 3.0f;
        glm::vec3& p = player->transform().localPosition;
        while (glm::length(glm::vec2(x - p.x, z - p.z)) > STEP) {
            const glm::vec2 d = glm::normalize(glm::vec2(x - p.x, z - p.z)) * STEP;
            p.x += d.x;
            p.z += d.y;
            w.engine.Frame(1.0 / 60.0);
            ExpectRealAsShown();
        }
        p.x = x;
        p.z = z;
    }

    // Each frame: a column counts as real from the first frame it ends
    // built and meshed until it ends unbuilt, as looked at column by column.
    void ExpectRealAsShown() {
        if (horizon->radius == 0) return;  // nothing to cut real columns out of
        const glm::vec3 p = camera->transform().position();
        const Vector3i c = WorldGenerator::CameraColumn(p.x, p.z);
        const int r = WorldGenerator::MAX_VIEW_DISTANCE + WorldGenerator::UNLOAD_MARGIN;
        for (auto it = shownOnce.begin(); it != shownOnce.end();)
            it = streamer->IsColumnBuilt(it->first, it->second) ? std::next(it)
                                                                : shownOnce.erase(it);
        for (int z = c.z - r; z <= c.z + r; ++z)
            for (int x = c.x - r; x <= c.x + r; ++x) {
                if (streamer->IsColumnReady(x, z)) shownOnce.insert({x, z});
                ASSERT_EQ(horizon->IsReal(x, z), shownOnce.count({x, z}) > 0)
                    << "column " << x << "," << z << " frame " << w.engine.time.frameCount;
            }
    }

    std::set<std::pair<int, int>> shownOnce;
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    WorldGenerator* streamer = nullptr;
    Horizon* horizon = nullptr;
    TestWorld w;
};

// Every column out to near the horizon shows once: real (built and meshed)
// and cut out of the far tiles, or drawn by exactly one far piece.
void ExpectSeamless(const FarWorld& f, int radius, const std::string& where) {
    const glm::vec3 p = f.camera->transform().position();
    const Vector3i c = WorldGenerator::CameraColumn(p.x, p.z);
    const std::vector<Horizon::DrawnTile> drawn = f.horizon->Drawn();
    const int r = radius / FarLayout::COLUMN - 2;
    int real = 0, far = 0;
    for (int z = c.z - r; z <= c.z + r; ++z)
        for (int x = c.x - r; x <= c.x + r; ++x) {
            if ((x - c.x) * (x - c.x) + (z - c.z) * (z - c.z) > r * r) continue;
            const bool isReal = f.streamer->IsColumnReady(x, z);
            ASSERT_EQ(f.horizon->IsReal(x, z), isReal)
                << where << ": column " << x << "," << z << " built "
                << f.streamer->IsColumnBuilt(x, z) << " camera column " << c.x << "," << c.z;
            int shown = 0;
            for (const Horizon::DrawnTile& t : drawn) {
                const int w = FarLayout::Width(t.key.level);
                const int x0 = FarLayout::Origin(t.key.level, t.key.tx);
                const int z0 = FarLayout::Origin(t.key.level, t.key.tz);
                const int bx = x * FarLayout::COLUMN, bz = z * FarLayout::COLUMN;
                if (bx < x0 || bx >= x0 + w || bz < z0 || bz >= z0 + w) continue;
                int units = 1;
                while (units * units < int(t.cut.size())) ++units;
                const int unit = w / units;
                const size_t u = size_t((bz - z0) / unit * units + (bx - x0) / unit);
                if (!t.cut[u] && t.object && t.object->activeSelf()) ++shown;
            }
            if (isReal) {
                ++real;
                EXPECT_EQ(shown, 0) << where << ": far terrain over real column " << x << "," << z;
            } else {
                ++far;
                EXPECT_EQ(shown, 1)
                    << where << ": column " << x << "," << z << " drawn " << shown << " times";
            }
        }
    EXPECT_GT(real, 20) << where;
    EXPECT_GT(far, real) << where;
    // What each shown tile's mesh holds: tops only where its pieces are not cut.
    for (const Horizon::DrawnTile& t : drawn) {
        if (!t.object || !t.object->activeSelf()) continue;
        const MeshFilter* filter = t.object->GetComponent<MeshFilter>();
        ASSERT_TRUE(filter && filter->mesh) << where;
        const Mesh& mesh = *filter->mesh;
        int units = 1;
        while (units * units < int(t.cut.size())) ++units;
        const float unit = float(FarLayout::Width(t.key.level) / units);
        const glm::vec3 origin = FarTileBuilder::Position(t.key);
        const glm::vec3 scale = FarTileBuilder::Scale(t.key);
        for (PackedQuad q : mesh.quads()) {
            const PackedVertex* v = &mesh.packedVertices()[q & ~packed::REVERSED];
            if (packed::NormalIndex(v->position) != int(CubeFace::Top)) continue;
            const glm::vec3 centre =
                (packed::Position(v[0].position) + packed::Position(v[2].position)) * 0.5f * scale;
            const int ux = int(centre.x / unit), uz = int(centre.z / unit);
            ASSERT_TRUE(ux >= 0 && ux < units && uz >= 0 && uz < units) << where;
            EXPECT_FALSE(t.cut[size_t(uz * units + ux)])
                << where << ": a top at " << (origin + centre).x << "," << (origin + centre).z
                << " in a cut piece";
        }
    }
}

TEST(Horizon, NoOverlapOrGapAfterWalks) {
    constexpr int RADIUS = 384;
    FarWorld f(2, 3, RADIUS);
    ASSERT_TRUE(f.Settle());
    ExpectSeamless(f, RADIUS, "start");
    // Across tile borders both ways, far enough for columns to unload.
    const std::vector<glm::vec2> legs =
        sanitized::BUILD ? std::vector<glm::vec2>{{90, -20}}
                         : std::vector<glm::vec2>{{90, -20}, {90, 150}, {-120, 60}, {-20, -140}};
    for (glm::vec2 leg : legs) {
        f.WalkTo(leg.x, leg.y);
        const std::string where =
            "at " + std::to_string(int(leg.x)) + "," + std::to_string(int(leg.y));
        ASSERT_TRUE(f.Settle()) << where;
        ExpectSeamless(f, RADIUS, where);
        EXPECT_GT(f.streamer->GetStats().columnsUnloaded, 0);
    }
    // A farther view, then a nearer one: the tiles follow the real edge.
    for (int view : {5, 2}) {
        f.streamer->SetViewDistance(view);
        ASSERT_TRUE(f.Settle()) << view;
        ExpectSeamless(f, RADIUS, "view distance " + std::to_string(view));
    }
}

// The tiles' geometry, as the objects hold it, keyed by tile.
std::map<FarTileKey, std::vector<uint32_t>> Geometry(const FarWorld& f) {
    std::map<FarTileKey, std::vector<uint32_t>> out;
    for (const Horizon::DrawnTile& t : f.horizon->Drawn()) {
        std::vector<uint32_t>& words = out[t.key];
        const MeshFilter* filter = t.object ? t.object->GetComponent<MeshFilter>() : nullptr;
        if (!filter || !filter->mesh) continue;
        for (const PackedVertex& v : filter->mesh->packedVertices())
            words.insert(words.end(), {v.position, uint32_t(v.u) << 16 | v.v});
        for (PackedQuad q : filter->mesh->quads()) words.push_back(q);
    }
    return out;
}

TEST(Horizon, SameTilesInTheSameFramesWhateverTheThreads) {
    constexpr int MAX_FRAMES = 20000;
    std::map<FarTileKey, std::vector<uint32_t>> first;
    std::vector<size_t> firstTrace;  // tiles drawn after each frame of a replay
    for (int threads : {0, 1, 3}) {
        FarWorld f(threads, 2, 512);
        std::vector<size_t> trace;
        for (int i = 0; i < MAX_FRAMES && !f.horizon->IsFilled(); ++i) {
            f.w.engine.Frame(1.0 / 60.0);
            f.ExpectRealAsShown();
            trace.push_back(f.horizon->Drawn().size());
        }
        ASSERT_TRUE(f.Settle()) << threads;
        const auto tiles = Geometry(f);
        EXPECT_GT(tiles.size(), 8u);
        if (first.empty()) {
            first = tiles;
            firstTrace = trace;
        } else {
            EXPECT_TRUE(tiles == first) << threads << " threads";
            EXPECT_EQ(trace, firstTrace) << threads << " threads";
        }
    }
}

// Without workers the main thread samples tiles a few rows a frame, and a
// layout may change under a tile half made: the tiles come out the same.
TEST(Horizon, TilesMadeARowAtATimeEqualTilesMadeWhole) {
    constexpr float WALK_X = 70, WALK_Z = -40;  // across a tile border
    std::map<FarTileKey, std::vector<uint32_t>> whole, rows;
    {
        FarWorld f(1, 2, 512);
        ASSERT_TRUE(f.Settle());
        f.WalkTo(WALK_X, WALK_Z);
        ASSERT_TRUE(f.Settle());
        whole = Geometry(f);
    }
    FarWorld f(0, 2, 512, WorldPacing::Budget);
    ASSERT_TRUE(f.Settle());
    f.WalkTo(WALK_X, WALK_Z);
    ASSERT_TRUE(f.Settle());
    rows = Geometry(f);
    EXPECT_GT(rows.size(), 8u);
    EXPECT_TRUE(rows == whole);
}

TEST(Horizon, OffDrawsNothingAndKeepsTheFog) {
    FarWorld f(0, 3, 0);
    ASSERT_TRUE(f.Settle() || f.streamer->IsIdle());
    EXPECT_TRUE(f.horizon->Drawn().empty());
    EXPECT_EQ(f.camera->GetComponent<Camera>()->farClip, WorldGenerator::FogDistance(3));
    // Turned on, the fog moves out to the horizon once it shows.
    f.horizon->SetRadius(300);
    ASSERT_TRUE(f.Settle());
    for (int i = 0; i < 200; ++i) f.w.engine.Frame(1.0 / 60.0);
    EXPECT_EQ(f.camera->GetComponent<Camera>()->farClip, 300.0f);
}

}  // namespace
