#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "LoaderWorld.h"
#include "generation/ColumnJob.h"
#include "generation/ColumnLoader.h"
#include "light/ChunkSunLightComputer.h"
#include "light/WorldEdit.h"
#include "mesh/ChunkBuilder.h"
#include "mesh/ChunkMeshes.h"
#include "mesh/ChunkRenderer.h"
#include "support/TestWorld.h"
#include "world/ColumnMap.h"

namespace {

// The highest solid cell of world column (x, z) in `map`.
Vector3i Top(const Map& map, int x, int z) { return Vector3i(x, map.GetMaxY(x, z), z); }

TEST(ColumnLoader, BorderCellsNeverOverwriteBuiltGround) {
    // Cells dug out of a built column's edge, and the neighbour whose border
    // ring covers them.
    struct Case {
        const char* side;
        int x, z;    // the dug world column, in column (0, 0)
        int nx, nz;  // the neighbour generated afterwards
    };
    // Kept edits, and plain stores the edit log never sees: built ground is
    // safe either way.
    for (bool kept : {true, false})
        for (const Case& c : {Case{"+x", 15, 7, 1, 0}, Case{"-z", 4, 0, 0, -1},
                              Case{"diagonal", 15, 15, 1, 1}, Case{"-x", 0, 9, -1, 0}}) {
            SCOPED_TRACE(c.side);
            SCOPED_TRACE(kept ? "kept edit" : "plain store");
            LoaderWorld l;
            if (!kept) l.w.map->SetEditLog(nullptr);
            l.Load(*l.Generate(0, 0));
            l.BuildMeshes();
            // The top cell and one deep below it: both lie in the ring.
            const Vector3i top = Top(*l.w.map, c.x, c.z);
            const std::vector<Vector3i> dug = {top, top - Vector3i(0, 6, 0)};
            for (Vector3i p : dug) {
                ASSERT_FALSE(l.w.map->GetBlock(p).IsEmpty()) << p.ToString();
                SetBlockAndRecompute(*l.w.map, BlockData(), p);
            }
            const std::shared_ptr<ColumnJob> next = l.Generate(c.nx, c.nz);
            for (Vector3i p : dug)  // the neighbour's generation does fill them ...
                ASSERT_FALSE(next->cells->GetBlock(p).IsEmpty()) << p.ToString();
            l.Load(*next);
            for (Vector3i p : dug)  // ... but never in the built column
                EXPECT_TRUE(l.w.map->GetBlock(p).IsEmpty()) << p.ToString();
        }
}

TEST(ColumnLoader, NeighboursLeaveABuiltColumnAsItWasBarGrass) {
    // Generation's border cells hold dirt where the built column's own grass
    // pass made grass; loading the neighbours must not bring the dirt back.
    // Only their own grass pass may change the column, dirt to grass.
    for (uint64_t seed : {1, 4, 6}) {
        SCOPED_TRACE(seed);
        LoaderWorld l(seed);
        l.Load(*l.Generate(0, 0));
        std::vector<uint16_t> before;
        auto cells = [&](auto&& f) {
            for (int y = 0; y < 128; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x) f(Vector3i(x, y, z));
        };
        cells([&](Vector3i p) { before.push_back(l.w.map->Encode(l.w.map->GetBlock(p))); });
        for (Vector3i n : {Vector3i(1, 0, 0), Vector3i(-1, 0, 0), Vector3i(0, 0, 1),
                           Vector3i(0, 0, -1), Vector3i(1, 0, 1), Vector3i(-1, 0, -1)})
            l.Load(*l.Generate(n.x, n.z));
        size_t i = 0;
        cells([&](Vector3i p) {
            const BlockData now = l.w.map->GetBlock(p), was = l.w.map->Decode(before[i++]);
            if (now.block == was.block) return;
            EXPECT_TRUE(was.block == l.w.B("Dirt") && now.block == l.w.B("Grass"))
                << p.ToString() << " was " << (was.block ? was.block->GetName() : "air") << ", now "
                << (now.block ? now.block->GetName() : "air");
        });
    }
}

TEST(ColumnLoader, NeighbourGrassMarksEveryChunkWhoseMeshShowsIt) {
    // Dirt left in the sun at the edge of a built column (its own grass pass
    // ran before) turns to grass in the next column's pass; every chunk
    // whose mesh samples the cell must be rebuilt.
    struct Case {
        Vector3i dirt;
        std::vector<Vector3i> marked;  // chunks
    };
    for (const Case& c : {Case{{15, 60, 5}, {{0, 3, 0}}},
                          Case{{15, 63, 15}, {{0, 3, 0}, {0, 4, 0}, {0, 3, 1}, {0, 4, 1}}}}) {
        SCOPED_TRACE(c.dirt.ToString());
        LoaderWorld l;
        const Block* stone = l.w.B("Stone");
        // Built columns (0, 0) and (0, 1) with a chunk wherever a case needs one.
        for (Vector3i chunk : c.marked)
            l.w.map->SetBlock(stone, chunk.x * 16 + 3, chunk.y * 16 + 8, chunk.z * 16 + 3);
        l.w.map->SetBlock(l.w.B("Dirt"), c.dirt);
        for (int cz : {0, 1}) {
            l.columns.SetBuilt(0, cz);
            ChunkSunLightComputer::ComputeRays(*l.w.map, 0, cz);
            l.loader->DirtyRenderers(0, cz);
        }
        l.BuildMeshes();
        for (Vector3i chunk : c.marked) {
            ASSERT_NE(l.Renderer(chunk), nullptr) << chunk.ToString();
            ASSERT_FALSE(l.Renderer(chunk)->dirty()) << chunk.ToString();
        }
        ColumnJob empty;  // column (1, 0) with nothing in it
        empty.cx = 1;
        empty.cells = std::make_unique<Map>();
        empty.cells->SetBlockSet(l.w.blockSet);
        l.loader->CommitCells(empty);
        l.loader->Light(1, 0);
        ASSERT_EQ(l.w.At(c.dirt.x, c.dirt.y, c.dirt.z), l.w.B("Grass"));
        for (Vector3i chunk : c.marked) EXPECT_TRUE(l.Renderer(chunk)->dirty()) << chunk.ToString();
    }
}

TEST(ColumnLoader, EditedCellsNeverTurnToGrass) {
    LoaderWorld l;
    const Vector3i placed(15, 60, 5);
    l.columns.SetBuilt(0, 0);
    SetBlockAndRecompute(*l.w.map, BlockData(l.w.B("Dirt")), placed);  // the player's dirt
    ColumnJob empty;
    empty.cx = 1;
    empty.cells = std::make_unique<Map>();
    empty.cells->SetBlockSet(l.w.blockSet);
    l.loader->CommitCells(empty);
    l.loader->Light(1, 0);
    EXPECT_EQ(l.w.At(placed.x, placed.y, placed.z), l.w.B("Dirt"));
}

TEST(ColumnLoader, AnEditedColumnComesBackCellForCellGrassToo) {
    // A dug hole leaves dirt in the sun and a placed block covers grass:
    // the grass pass of a reload would change both had the column's grass
    // not been kept with its first edit.
    for (uint64_t seed : {1, 4, 6}) {
        SCOPED_TRACE(seed);
        LoaderWorld l(seed);
        l.edits.onFirstEdit = [&](int cx, int cz) { l.loader->KeepGrass(cx, cz); };
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx) l.Load(*l.Generate(cx, cz));
        const Vector3i dug = Top(*l.w.map, 5, 5), covered = Top(*l.w.map, 9, 9);
        ASSERT_EQ(l.w.map->GetBlock(dug).block, l.w.B("Grass"));
        SetBlockAndRecompute(*l.w.map, BlockData(), dug);
        SetBlockAndRecompute(*l.w.map, BlockData(l.w.B("Stone")), covered + Vector3i(0, 1, 0));
        std::vector<uint16_t> before;
        auto cells = [&](auto&& f) {
            for (int y = 0; y < 128; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x) f(Vector3i(x, y, z));
        };
        cells([&](Vector3i p) { before.push_back(l.w.map->Encode(l.w.map->GetBlock(p))); });
        l.loader->Unload(0, 0);
        l.BuildMeshes();
        l.Load(*l.Generate(0, 0));
        size_t i = 0;
        cells([&](Vector3i p) {
            EXPECT_EQ(l.w.map->Encode(l.w.map->GetBlock(p)), before[i]) << p.ToString();
            ++i;
        });
    }
}

TEST(ColumnLoader, UnloadFreesTheColumnAndReloadBringsEditsBack) {
    LoaderWorld l;
    l.Load(*l.Generate(0, 0));
    l.Load(*l.Generate(1, 0));
    l.BuildMeshes();
    const Vector3i dug = Top(*l.w.map, 5, 5), placed = dug + Vector3i(0, 3, 0);
    SetBlockAndRecompute(*l.w.map, BlockData(), dug);
    SetBlockAndRecompute(*l.w.map, BlockData(l.w.B("Stone")), placed);
    l.BuildMeshes();

    l.loader->Unload(0, 0);
    l.BuildMeshes();  // the renderers' objects go at the end of the frame
    EXPECT_FALSE(l.columns.IsBuiltConst(0, 0));
    for (int cy = 0; cy < 8; ++cy) EXPECT_EQ(l.w.map->GetChunk(Vector3i(0, cy, 0)), nullptr);
    EXPECT_EQ(l.w.map->GetSunLightmap().GetLights().GetChunk(Vector3i(0, 3, 0)), nullptr);
    EXPECT_EQ(l.w.map->GetSunLightmap().GetRays().GetChunk(0, 0), nullptr);
    EXPECT_TRUE(l.columns.IsBuiltConst(1, 0));  // the neighbour stays
    for (const ChunkRenderer* r : l.w.engine.scene().FindObjectsOfType<ChunkRenderer>())
        EXPECT_NE(r->chunk, nullptr);
    EXPECT_EQ(l.edits.EditedColumns(), 1);

    l.Load(*l.Generate(0, 0));
    l.BuildMeshes();
    EXPECT_TRUE(l.w.map->GetBlock(dug).IsEmpty());
    EXPECT_EQ(l.w.At(placed.x, placed.y, placed.z), l.w.B("Stone"));
    // Meshed as it stands now, not as generation made it.
    for (Vector3i p : {dug, placed}) {
        Chunk* chunk = l.w.map->GetChunk(Chunk::ToChunkPosition(p));
        ASSERT_NE(chunk, nullptr);
        ChunkRenderer* r = ChunkMeshes::Renderer(*chunk);
        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(r->dirty());
        ASSERT_NE(r->filter->mesh, nullptr);
        const std::unique_ptr<Mesh> fresh = ChunkBuilder::BuildChunk(nullptr, *chunk);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(r->filter->mesh->Unpacked().vertices, fresh->Unpacked().vertices);
        EXPECT_EQ(r->filter->mesh->Unpacked().colors, fresh->Unpacked().colors);
    }
}

}  // namespace
