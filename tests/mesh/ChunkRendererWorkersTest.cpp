#include <gtest/gtest.h>

#include <random>

#include "mesh/ChunkBuilder.h"
#include "mesh/ChunkMeshes.h"
#include "mesh/ChunkRenderer.h"
#include "services/WorkerPool.h"
#include "support/TestWorld.h"

namespace {

// The world's renderers build on a pool of workers for the test's length.
struct OnWorkers {
    OnWorkers(TestWorld& w, int threads) : meshes(*ChunkMeshes::Of(*w.map)), pool(threads) {
        meshes.SetWorkers(&pool);
    }
    ~OnWorkers() {
        meshes.FinishBuilds(true);
        meshes.SetWorkers(nullptr);
    }
    ChunkMeshes& meshes;
    WorkerPool pool;
};

// What a mesh would draw: positions, texture coordinates, light and triangles.
Mesh::Arrays Drawn(const Mesh& mesh) { return mesh.Unpacked(); }

void ExpectSameMesh(const Mesh& a, const Mesh& b) {
    const Mesh::Arrays x = Drawn(a), y = Drawn(b);
    EXPECT_EQ(x.vertices, y.vertices);
    EXPECT_EQ(x.uv, y.uv);
    EXPECT_EQ(x.colors, y.colors);
    ASSERT_EQ(a.subMeshCount(), b.subMeshCount());
    for (int s = 0; s < a.subMeshCount(); ++s) EXPECT_EQ(a.Triangles(s), b.Triangles(s)) << s;
}

// Blocks of every kind scattered through chunk (0, 1, 0) and the cells
// around it, and one light-giving cube.
void Scatter(TestWorld& w, uint32_t seed) {
    std::mt19937 rng(seed);
    const Block* kinds[] = {w.stone, w.glass, w.water, w.cactus, w.plant, nullptr};
    std::uniform_int_distribution<int> pos(-1, 16), kind(0, 5);
    for (int i = 0; i < 1500; ++i) {
        const Block* b = kinds[kind(rng)];
        if (b) w.Put(b, pos(rng), 16 + pos(rng), pos(rng));
    }
    w.Put(w.lamp, 8, 24, 8);
}

TEST(ChunkRendererWorkers, MeshMadeOnAWorkerIsTheMeshMadeInPlace) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        TestWorld w;
        Scatter(w, seed);
        const Vector3i at(0, 1, 0);
        w.map->SetDirty(at);
        w.Frame();  // in place: no workers
        ChunkRenderer& r = *w.Renderer(at);
        ASSERT_NE(r.filter->mesh, nullptr);
        const Mesh::Arrays inPlace = Drawn(*r.filter->mesh);
        const std::unique_ptr<Mesh> reference = ChunkBuilder::BuildChunk(nullptr, *r.chunk);

        OnWorkers workers(w, 2);
        r.SetDirty();
        w.Frame();
        EXPECT_TRUE(r.building());
        workers.meshes.FinishBuilds(true);
        EXPECT_FALSE(r.building());
        ASSERT_NE(r.filter->mesh, nullptr);
        ExpectSameMesh(*r.filter->mesh, *reference);
        EXPECT_EQ(Drawn(*r.filter->mesh).vertices, inPlace.vertices);
    }
}

// Past the frame's snapshot budget builds wait for later frames: one a frame
// at the least, none lost, each the mesh built in place.
TEST(ChunkRendererWorkers, BuildsPastTheFrameBudgetStartInLaterFrames) {
    TestWorld w;
    const Vector3i chunks[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Vector3i& c : chunks) {
        w.Put(w.stone, c.x * 16 + 3, c.y * 16 + 3, c.z * 16 + 3);
        w.map->SetDirty(c);
    }
    w.Frame();  // in place: the renderers exist
    OnWorkers workers(w, 2);
    workers.meshes.snapshotBudgetSeconds = 1e-12;  // spent by any one snapshot
    for (const Vector3i& c : chunks) w.Renderer(c)->SetDirty();
    for (size_t frame = 1; frame <= std::size(chunks); ++frame) {
        w.Frame();
        workers.meshes.FinishBuilds(true);
        size_t waiting = 0;
        for (const Vector3i& c : chunks) waiting += w.Renderer(c)->dirty() ? 1 : 0;
        EXPECT_EQ(waiting, std::size(chunks) - frame) << "frame " << frame;
    }
    for (const Vector3i& c : chunks) {
        ChunkRenderer& r = *w.Renderer(c);
        ASSERT_NE(r.filter->mesh, nullptr);
        const std::unique_ptr<Mesh> reference = ChunkBuilder::BuildChunk(nullptr, *r.chunk);
        EXPECT_EQ(Drawn(*r.filter->mesh).vertices, Drawn(*reference).vertices);
        EXPECT_EQ(Drawn(*r.filter->mesh).colors, Drawn(*reference).colors);
    }
}

// One stone in chunk (0, 0, 0), its first build running on a single worker.
struct OneBuildRunning : ::testing::Test {
    TestWorld w;
    OnWorkers workers{w, 1};
    ChunkRenderer* r = nullptr;
    void SetUp() override {
        w.Put(w.stone, 3, 3, 3);
        w.map->SetDirty(Vector3i::zero);
        w.Frame();
        r = w.Renderer(Vector3i::zero);
        ASSERT_TRUE(r->building());
    }
};

TEST_F(OneBuildRunning, ChangeDuringABuildIsBuiltAfterIt) {
    w.Put(w.stone, 3, 4, 3);  // while the first build runs
    r->SetDirty();
    workers.meshes.FinishBuilds(true);
    EXPECT_TRUE(r->dirty());
    w.Frame();
    workers.meshes.FinishBuilds(true);
    EXPECT_FALSE(r->dirty());
    EXPECT_FALSE(r->building());
    ASSERT_NE(r->filter->mesh, nullptr);
    EXPECT_EQ(r->filter->mesh->vertexCount(), 40u) << "two stacked cubes show ten faces";
}

TEST_F(OneBuildRunning, ChunkLetGoOfDuringABuildGetsNoMesh) {
    r->chunk = nullptr;  // as an unload does
    workers.meshes.FinishBuilds(true);
    EXPECT_FALSE(r->building());
    EXPECT_EQ(r->filter->mesh, nullptr);
}

}  // namespace
