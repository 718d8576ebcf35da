#pragma once
// A map with the game's own block set, lit column by column as the streamer
// lights it, with a renderer per chunk, and the checks that its light is what
// a from-scratch light says and that no chunk's mesh went stale unmarked.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "light/ChunkSunLightComputer.h"
#include "light/ReferenceLight.h"
#include "mesh/ChunkBuilder.h"
#include "mesh/ChunkMeshes.h"
#include "mesh/ChunkRenderer.h"
#include "support/QuietConfig.h"
#include "world/BlockSet.h"
#include "world/BlockSetLoader.h"
#include "world/ColumnMap.h"
#include "world/Map.h"

struct LitWorld {
    Engine engine{QuietConfig()};
    BlockSet* set = nullptr;
    Map* map = nullptr;
    ColumnMap columns;

    LitWorld() {
        engine.scene().Build([&] {
            GameObject& o = engine.scene().CreateObject("Map");
            set = &o.AddComponent<BlockSet>();
            LoadBlockSet(*set, BlockSetPath(engine));
            map = &o.AddComponent<Map>();
            o.AddComponent<ChunkMeshes>();
        });
    }

    // Every block of the set, and air as nullptr.
    std::vector<const Block*> Kinds() const {
        std::vector<const Block*> kinds{nullptr};
        for (const auto& b : set->GetBlocks()) kinds.push_back(b.get());
        return kinds;
    }

    void FirstLight(int cx, int cz) {
        columns.SetBuilt(cx, cz);
        ChunkSunLightComputer::ComputeRays(*map, cx, cz);
        ChunkSunLightComputer::Scatter(*map, columns, cx, cz);
    }

    // Renderers for every chunk of the column, built in the next frame.
    void ShowColumn(int cx, int cz) {
        const List3D<Chunk>& chunks = map->GetChunks();
        for (int cy = chunks.GetMinY(); cy < chunks.GetMaxY(); ++cy)
            if (Chunk* chunk = map->GetChunk({cx, cy, cz}))
                ChunkMeshes::RendererInstance(*chunk).SetDirty();
    }
    void Frame() { engine.Frame(1.0 / 60.0); }

    // Light of the box [min, max] against a from-scratch light of a box 16
    // wider on each side, in which sun light leaves only built columns.
    std::string LightDifferences(Vector3i min, Vector3i max) {
        const List3D<Chunk>& chunks = map->GetChunks();
        const int top = chunks.GetMaxY() * Chunk::SIZE_Y + 1;
        Vector3i margin(16, 0, 16);
        ReferenceLight reference(*map, min - margin - Vector3i(0, 2, 0),
                                 Vector3i(max.x, top, max.z) + margin,
                                 [&](Vector3i p) { return columns.IsBuilt(p.x >> 4, p.z >> 4); });
        return reference.Differences(*map, min, max);
    }

    // Columns of [min, max] whose sun height is not one above their top block.
    std::string RayDifferences(Vector3i min, Vector3i max) const {
        std::string out;
        for (int z = min.z; z <= max.z; ++z)
            for (int x = min.x; x <= max.x; ++x)
                if (map->GetSunLightmap().GetSunHeight(x, z) != map->GetMaxY(x, z) + 1)
                    out += " (" + std::to_string(x) + ", " + std::to_string(z) + ")";
        return out;
    }

    // Chunks whose mesh a rebuild now would change but whose renderer is not
    // marked for it: unmarked with any change, or marked for light only with
    // changed geometry. With `lightOnly` chunks whose geometry changed are
    // left out (generation changes blocks beside older columns without
    // marking them; only light is checked then).
    std::string StaleChunks(bool lightOnly = false) {
        std::string out;
        const List3D<Chunk>& chunks = map->GetChunks();
        Vector3i lo = chunks.GetMin(), hi = chunks.GetMax();
        for (int cz = lo.z; cz < hi.z; ++cz)
            for (int cy = lo.y; cy < hi.y; ++cy)
                for (int cx = lo.x; cx < hi.x; ++cx) {
                    Chunk* chunk = map->GetChunk({cx, cy, cz});
                    // Blocks generation put into columns not built yet show with their column.
                    if (!chunk || !columns.IsBuilt(cx, cz)) continue;
                    ChunkRenderer* r = ChunkMeshes::Renderer(*chunk);
                    if (r && r->dirty()) continue;
                    std::unique_ptr<Mesh> fresh = ChunkBuilder::BuildChunk(nullptr, *chunk);
                    const Mesh* now = r && r->filter ? r->filter->mesh.get() : nullptr;
                    // Appended, not " " + string: GCC 12 misreads that inlined concatenation
                    // as an overlapping copy (-Wrestrict).
                    std::string name = " ";
                    name += chunk->GetPosition().ToString();
                    if (!fresh && !now) continue;
                    bool sameGeometry = fresh && now && SameGeometry(*fresh, *now);
                    if (!sameGeometry) {
                        if (!lightOnly) out += name + " geometry";
                        continue;
                    }
                    if (!r->lightDirty() && fresh->packedLights() != now->packedLights())
                        out += name + " colours";
                }
        return out;
    }

    // Sub-meshes past the last used atlas may be there or not; empty ones count as absent.
    static bool SameGeometry(const Mesh& a, const Mesh& b) {
        if (a.packedVertices() != b.packedVertices()) return false;
        for (int i = 0; i < std::max(a.subMeshCount(), b.subMeshCount()); ++i)
            if (a.Triangles(i) != b.Triangles(i)) return false;
        return true;
    }
};
