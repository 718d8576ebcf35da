#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "LoaderWorld.h"
#include "Sanitized.h"
#include "generation/ColumnBatch.h"
#include "generation/ColumnJob.h"
#include "generation/ColumnLoader.h"
#include "light/WorldEdit.h"
#include "mesh/ChunkBuilder.h"
#include "mesh/ChunkMeshes.h"
#include "mesh/ChunkRenderer.h"
#include "support/TestWorld.h"
#include "world/ColumnMap.h"

namespace {

// The loader's world, with columns also going in by a batch.
struct World : LoaderWorld {
    explicit World(uint64_t seed) : LoaderWorld(seed) {}

    // The columns committed by a batch on this thread; false if it was not
    // exact (nothing landed).
    bool LoadBatch(const std::vector<std::shared_ptr<ColumnJob>>& jobs) {
        ColumnBatch batch(jobs, *w.map, columns, edits);
        batch.Run(*terrain);
        if (!batch.Exact()) return false;
        batch.Land(*w.map, *loader);
        for (const auto& job : jobs) loader->DirtyRenderers(job->cx, job->cz);
        return true;
    }
};

// Blocks, both light stores (direct sun included) and which columns are
// built, over the columns [-3, 3]^2.
std::vector<uint64_t> Cells(World& w) {
    std::vector<uint64_t> out;
    const Map& map = *w.w.map;
    const int top = map.GetChunks().GetMaxY() * CHUNK_SIZE;
    for (int z = ChunkOrigin(-3); z < ChunkOrigin(4); ++z)
        for (int x = ChunkOrigin(-3); x < ChunkOrigin(4); ++x) {
            out.push_back(w.columns.IsBuiltConst(ChunkOf(x), ChunkOf(z)));
            for (int y = 0; y < top; ++y)
                out.push_back(uint64_t(map.Encode(map.GetBlock(x, y, z))) << 16 |
                              uint64_t(map.GetSunLightmap().GetLight(x, y, z)) << 8 |
                              map.GetLightmap().GetLight(x, y, z));
        }
    return out;
}

// Settled chunk meshes that differ from a fresh build: the marks a batch
// leaves must rebuild every mesh whose cells or light it changed.
int StaleMeshes(World& w) {
    int stale = 0;
    for (ChunkRenderer* r : w.w.engine.scene().FindObjectsOfType<ChunkRenderer>()) {
        if (!r->chunk || !r->filter || !r->filter->mesh || r->dirty() || r->lightDirty()) continue;
        const std::unique_ptr<Mesh> fresh = ChunkBuilder::BuildChunk(nullptr, *r->chunk);
        if (!fresh || r->filter->mesh->Unpacked().vertices != fresh->Unpacked().vertices ||
            r->filter->mesh->Unpacked().colors != fresh->Unpacked().colors)
            ++stale;
    }
    return stale;
}

TEST(ColumnBatch, CommitsAsTheColumnsCommittedInPlace) {
    // Random neighbourhoods: some columns built (in random order), some of
    // them dug into and built on, then a run of new columns among them, in
    // place in one world and by a batch in the other.
    const int seeds = sanitized::Cases(24, 4);
    int exact = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random{uint32_t(seed)};
        World inPlace{uint64_t(seed)}, batched{uint64_t(seed)};
        std::vector<std::pair<int, int>> around;
        for (int cz = -2; cz <= 2; ++cz)
            for (int cx = -2; cx <= 2; ++cx) around.push_back({cx, cz});
        std::shuffle(around.begin(), around.end(), random);
        std::vector<std::pair<int, int>> fresh;  // unbuilt, inside [-1, 1]^2
        for (const auto& [cx, cz] : around) {
            if (random() % 2 == 0) {
                for (World* w : {&inPlace, &batched}) w->Load(*w->Generate(cx, cz));
            } else if (std::abs(cx) <= 1 && std::abs(cz) <= 1) {
                fresh.push_back({cx, cz});
            }
        }
        ASSERT_NE(inPlace.w.B("Stone"), nullptr);
        for (int edit = 0; edit < 6; ++edit) {
            const int x = int(random() % 80) - 40, z = int(random() % 80) - 40;
            if (!inPlace.columns.IsBuiltConst(ChunkOf(x), ChunkOf(z))) continue;
            const bool dig = random() % 2 == 0;
            for (World* w : {&inPlace, &batched}) {
                const int top = w->w.map->GetMaxY(x, z);
                SetBlockAndRecompute(*w->w.map, dig ? BlockData() : BlockData(w->w.B("Stone")),
                                     Vector3i(x, dig ? top : top + 1, z));
            }
        }
        for (World* w : {&inPlace, &batched}) w->w.engine.Frame(1.0 / 60.0);
        if (fresh.empty()) continue;
        fresh.resize(std::min(fresh.size(), size_t(1 + random() % 4)));

        std::vector<std::shared_ptr<ColumnJob>> jobs;
        for (const auto& [cx, cz] : fresh) {
            inPlace.Load(*inPlace.Generate(cx, cz));
            jobs.push_back(batched.Generate(cx, cz));
        }
        if (batched.LoadBatch(jobs)) {
            ++exact;
        } else {
            for (const auto& job : jobs) batched.Load(*job);
        }
        EXPECT_TRUE(Cells(batched) == Cells(inPlace)) << fresh.size() << " columns";
        for (World* w : {&inPlace, &batched}) w->w.engine.Frame(1.0 / 60.0);
        EXPECT_EQ(StaleMeshes(batched), 0);
        EXPECT_EQ(StaleMeshes(inPlace), 0);
    }
    // The streamer's worlds never need the fallback; these should not either.
    EXPECT_GT(exact, 0);
}

}  // namespace
