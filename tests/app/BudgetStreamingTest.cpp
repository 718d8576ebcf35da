// The windowed game's streaming path, headless: commits within a time budget
// and meshes made on the workers. After every batch of frames of a walk with
// edits, each chunk that waits for no rebuild draws what a fresh build of it
// draws now, and the light around the player is the light from scratch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "Sanitized.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "generation/LoadState.h"
#include "generation/WorldGenerator.h"
#include "light/ReferenceLight.h"
#include "light/WorldEdit.h"
#include "mesh/ChunkBuilder.h"
#include "mesh/ChunkRenderer.h"
#include "scenes/SceneData.h"
#include "support/QuietConfig.h"
#include "world/BlockSet.h"
#include "world/ChunkCoords.h"
#include "world/ColumnMap.h"
#include "world/Map.h"

namespace {

constexpr double DT = 1.0 / 60;

// The game scene, paced by a time budget as in a window.
struct BudgetRun {
    BudgetRun(uint64_t seed, int viewDistance, int threads)
        : engine(Config(seed, viewDistance, threads)) {
        // The meshes' own arrays stay, to compare them with fresh builds.
        static_cast<HeadlessBackend&>(*backend).keepMeshCopies = true;
        engine.SetBackend(backend.get());
        RegisterScenes(engine);
        engine.LoadScene("Game");
        engine.Frame(DT);  // wakes the scene
        for (Map* m : engine.scene().FindObjectsOfType<Map>()) map = m;
        for (WorldGenerator* g : engine.scene().FindObjectsOfType<WorldGenerator>()) streamer = g;
        player = engine.scene().FindWithTag("Player");
    }

    static EngineConfig Config(uint64_t seed, int viewDistance, int threads) {
        EngineConfig c = QuietConfig(seed);
        c.settings.viewDistance = viewDistance;
        c.settings.threads = threads;
        c.settings.pacing = WorldPacing::Budget;
        return c;
    }

    std::unique_ptr<Backend> backend = CreateHeadlessBackend();
    Engine engine;
    Map* map = nullptr;
    WorldGenerator* streamer = nullptr;
    GameObject* player = nullptr;
};

// Chunks whose mesh is settled (no rebuild pending or under way) and differs
// from a fresh build: how many, and the first few.
std::string StaleMeshes(BudgetRun& run, int& count) {
    std::ostringstream out;
    count = 0;
    for (ChunkRenderer* r : run.engine.scene().FindObjectsOfType<ChunkRenderer>()) {
        if (!r->chunk || !r->filter || !r->filter->mesh) continue;
        if (r->dirty() || r->lightDirty() || r->building()) continue;
        const std::unique_ptr<Mesh> fresh = ChunkBuilder::BuildChunk(nullptr, *r->chunk);
        const Mesh::Arrays now = r->filter->mesh->Unpacked();
        bool same = fresh != nullptr;
        if (same) {
            const Mesh::Arrays want = fresh->Unpacked();
            same = now.vertices == want.vertices && now.colors == want.colors && now.uv == want.uv;
            // A builder's thread may leave empty sub-meshes at the end: they draw nothing.
            const int meshes = std::max(r->filter->mesh->subMeshCount(), fresh->subMeshCount());
            for (int m = 0; same && m < meshes; ++m)
                same = r->filter->mesh->Triangles(m) == fresh->Triangles(m);
        }
        if (same) continue;
        if (++count <= 3) {
            // Which part is stale: the cells drawn, or only their light.
            const bool cells = !fresh || now.vertices != fresh->Unpacked().vertices ||
                               now.uv != fresh->Unpacked().uv;
            out << " " << r->gameObject().name() << (cells ? " cells" : " light");
        }
    }
    return out.str();
}

// Sun and block light of the 3x3 columns around (cx, cz) against light from
// scratch over the 5x5 around them (light runs at most 15 cells, less than a
// column), when all 25 are built.
std::string LightAround(BudgetRun& run, int cx, int cz) {
    for (int dz = -2; dz <= 2; ++dz)
        for (int dx = -2; dx <= 2; ++dx)
            if (!run.streamer->IsColumnBuilt(cx + dx, cz + dz)) return "";
    const int top = run.map->GetChunks().GetMaxY() * CHUNK_SIZE - 1;
    const ColumnMap& columns = run.streamer->GetColumnMap();
    const ReferenceLight light(
        *run.map, Vector3i(ChunkOrigin(cx - 2), 0, ChunkOrigin(cz - 2)),
        Vector3i(ChunkOrigin(cx + 3) - 1, top, ChunkOrigin(cz + 3) - 1),
        [&](Vector3i p) { return columns.IsBuiltConst(ChunkOf(p.x), ChunkOf(p.z)); });
    return light.Differences(*run.map, Vector3i(ChunkOrigin(cx - 1), 0, ChunkOrigin(cz - 1)),
                             Vector3i(ChunkOrigin(cx + 2) - 1, top, ChunkOrigin(cz + 2) - 1));
}

TEST(BudgetStreaming, SettledMeshesAreFreshBuildsAndLightIsFromScratchWhileWalking) {
    constexpr int FRAMES = 900, BATCH = 100, EDIT_EVERY = 30;
    constexpr float STEP = 0.9f;  // blocks a frame: far columns unload within the walk
    struct Case {
        int viewDistance, threads;
    } cases[] = {{6, 1}, {6, 4}, {12, 1}, {12, 4}};
    // Under a sanitizer the near view only: far views are the same code, longer.
    for (int i = 0; i < sanitized::Cases(4, 2); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("view distance " + std::to_string(c.viewDistance) + ", threads " +
                     std::to_string(c.threads));
        BudgetRun run(10, c.viewDistance, c.threads);
        ASSERT_TRUE(run.map && run.streamer && run.player);
        while (!LoadState::Ended(run.engine.scene())) run.engine.Frame(DT);
        const Block* stone = run.map->GetBlockSet()->FindOrWarn("Stone", run.engine.log);
        glm::vec3 at(0.5f, 90.0f, 0.5f);
        for (int f = 1; f <= FRAMES; ++f) {
            // A curve, so that the walk leaves columns behind on several sides.
            const float heading = float(f) * 0.004f;
            at += glm::vec3(std::cos(heading), 0.0f, std::sin(heading)) * STEP;
            run.player->transform().SetPosition(at);
            run.engine.Frame(DT);
            if (f % EDIT_EVERY == 0) {
                // Dig the top under the player, stack a block beside it, on a chunk border.
                const int x = int(std::floor(at.x)), z = int(std::floor(at.z));
                const int bx = ChunkOrigin(ChunkOf(x)), bz = z;
                if (run.streamer->IsColumnBuilt(ChunkOf(x), ChunkOf(z))) {
                    SetBlockAndRecompute(*run.map, BlockData(),
                                         Vector3i(x, run.map->GetMaxY(x, z), z));
                    if (stone)
                        SetBlockAndRecompute(*run.map, BlockData(stone),
                                             Vector3i(bx, run.map->GetMaxY(bx, bz) + 1, bz));
                }
            }
            if (f % BATCH != 0) continue;
            int stale = 0;
            const std::string which = StaleMeshes(run, stale);
            EXPECT_EQ(stale, 0) << "frame " << f << ": stale meshes" << which;
            const Vector3i col = WorldGenerator::CameraColumn(at.x, at.z);
            const std::string light = LightAround(run, col.x, col.z);
            EXPECT_EQ(light, "") << "frame " << f;
            if (stale > 0) break;
        }
        EXPECT_GT(run.streamer->GetStats().columnsUnloaded, 0);
    }
}

}  // namespace
