#include "light/ChunkSunLightComputer.h"

#include <algorithm>

#include "light/LightComputer.h"
#include "light/LightComputerUtils.h"
#include "light/LightSpread.h"
#include "light/SunLightComputer.h"
#include "world/ChunkCoords.h"
#include "world/ColumnMap.h"
#include "world/Map.h"

namespace {

constexpr int SIZE = Chunk::SIZE_X;

// Every cell of chunk column (cx, cz) whose stored light is above the
// darkest level, with that light.
void CollectStored(const Map3D<uint8_t>& lights, int cx, int cz, std::vector<DarkCell>& out) {
    const List3D<Chunk3D<uint8_t>>& chunks = lights.GetChunks();
    for (int cy = chunks.GetMinY(); cy < chunks.GetMaxY(); ++cy) {
        const Chunk3D<uint8_t>* cell = lights.GetChunk(cx, cy, cz);
        if (!cell) continue;
        for (int z = 0; z < SIZE; ++z)
            for (int y = 0; y < SIZE; ++y)
                for (int x = 0; x < SIZE; ++x)
                    if (uint8_t v = cell->At(x, y, z); v > LightCells::MIN_LIGHT)
                        out.push_back({Chunk::ToWorldPosition({cx, cy, cz}, {x, y, z}), v});
    }
}

}  // namespace

void ChunkSunLightComputer::ComputeRays(Map& map, int cx, int cz) {
    // The border reaches into neighbours; one whose rays were let go of
    // (unloaded) gets a new ray cell, which puts every column of it in sun
    // at the cell's default height: meshes beside it read that.
    const Map2D<int16_t>& rays = map.GetSunLightmap().GetRays();
    bool had[3][3];
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            had[dz + 1][dx + 1] = rays.GetChunk(cx + dx, cz + dz) != nullptr;
    for (int z = cz * SIZE - 1; z <= cz * SIZE + SIZE; ++z)
        for (int x = cx * SIZE - 1; x <= cx * SIZE + SIZE; ++x)
            SunLightComputer::ComputeRayAtPosition(map, x, z);
    const int top = map.GetChunks().GetMaxY() * SIZE;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            if (had[dz + 1][dx + 1] || (dx == 0 && dz == 0)) continue;
            const int x0 = (cx + dx) * SIZE, z0 = (cz + dz) * SIZE;
            for (int z = z0; z < z0 + SIZE; ++z)
                for (int x = x0; x < x0 + SIZE; ++x)
                    LightComputerUtils::SetColumnLightDirty(
                        map, x, z, std::max(rays.Get(x, z), int16_t(0)), top);
        }
}

int ChunkSunLightComputer::ComputeMaxY(const SunLightMap& lightmap, int x, int z) {
    return std::max({lightmap.GetSunHeight(x, z), lightmap.GetSunHeight(x - 1, z),
                     lightmap.GetSunHeight(x + 1, z), lightmap.GetSunHeight(x, z - 1),
                     lightmap.GetSunHeight(x, z + 1)});
}

void ChunkSunLightComputer::Scatter(Map& map, ColumnMap& columnMap, int cx, int cz,
                                    LightExtent* extent) {
    ScatterSun(map, columnMap, cx, cz, extent);
    ScatterBlockLight(map, cx, cz, extent);
}

void ChunkSunLightComputer::ScatterSun(Map& map, ColumnMap& columnMap, int cx, int cz,
                                       LightExtent* extent) {
    static thread_local std::vector<DarkCell> dark;
    static thread_local std::vector<Vector3i> list;
    dark.clear();
    list.clear();
    SunLightMap& sun = map.GetSunLightmap();
    LightDirtyMarker marker(map, extent);
    auto built = [&](Vector3i p) { return columnMap.IsBuilt(ChunkOf(p.x), ChunkOf(p.z)); };

    // What older neighbours spread into the column while it was air is stale
    // now that it has blocks.
    CollectStored(sun.GetLights(), cx, cz, dark);
    DarkenLight(sun, dark, list, built, marker);
    for (const DarkCell& c : dark)
        if (sun.GetLight(c.pos) == MAX_LIGHT) list.push_back(c.pos);  // direct sun shines on

    // The column's direct sun next to shade: its lowest cell lights a see-through
    // top block, the cells beside a taller neighbour light that one's side.
    for (int x = cx * SIZE; x < cx * SIZE + SIZE; ++x)
        for (int z = cz * SIZE; z < cz * SIZE + SIZE; ++z) {
            const int top = ComputeMaxY(sun, x, z);
            for (int y = std::max(sun.GetSunHeight(x, z), 0); y <= top; ++y)
                list.emplace_back(x, y, z);
        }

    // Light of built neighbours enters the column's shade across its four edges.
    struct Edge {
        Vector3i inside, outward;
    };
    const Vector3i origin(cx * SIZE, 0, cz * SIZE);
    for (int k = 0; k < SIZE; ++k) {
        const Edge edges[] = {{origin + Vector3i(0, 0, k), {-1, 0, 0}},
                              {origin + Vector3i(SIZE - 1, 0, k), {1, 0, 0}},
                              {origin + Vector3i(k, 0, 0), {0, 0, -1}},
                              {origin + Vector3i(k, 0, SIZE - 1), {0, 0, 1}}};
        for (const Edge& e : edges) {
            Vector3i outside = e.inside + e.outward;
            if (!built(outside)) continue;
            const int shade = sun.GetSunHeight(e.inside.x, e.inside.z);
            for (int y = 0; y < shade; ++y) {
                Vector3i in(e.inside.x, y, e.inside.z), out(outside.x, y, outside.z);
                int next = sun.GetLight(out) - LightComputerUtils::GetLightStep(map.GetBlock(out));
                if (next <= MIN_LIGHT || !map.GetBlock(in).IsAlpha()) continue;
                if (sun.SetMaxLight(uint8_t(next), in)) {
                    marker.Mark(in);
                    list.push_back(in);
                }
            }
        }
    }
    SpreadLight(map, sun, list, built, marker);
}

void ChunkSunLightComputer::ScatterBlockLight(Map& map, int cx, int cz, LightExtent* extent) {
    static thread_local std::vector<DarkCell> dark;
    static thread_local std::vector<Vector3i> list;
    dark.clear();
    list.clear();
    // Light that passed through the column's air before it had blocks.
    CollectStored(map.GetLightmap().GetLights(), cx, cz, dark);
    // Emitters the generators placed.
    const List3D<Chunk>& chunks = map.GetChunks();
    for (int cy = chunks.GetMinY(); cy < chunks.GetMaxY(); ++cy) {
        const Chunk* chunk = map.GetChunk({cx, cy, cz});
        if (!chunk) continue;
        bool emits = false;
        chunk->cells().ForEachValue([&](uint16_t packed) {
            emits |= packed >= 4 && map.Decode(packed).GetLight() > MIN_LIGHT;
        });
        if (!emits) continue;
        for (int z = 0; z < SIZE; ++z)
            for (int y = 0; y < SIZE; ++y)
                for (int x = 0; x < SIZE; ++x)
                    if (uint16_t packed = chunk->GetPacked(x, y, z);
                        packed >= 4 && map.Decode(packed).GetLight() > MIN_LIGHT)
                        list.push_back(Chunk::ToWorldPosition({cx, cy, cz}, {x, y, z}));
    }
    if (dark.empty() && list.empty()) return;
    LightDirtyMarker marker(map, extent);
    LightComputer::Relight(map, dark, list, marker);
}
