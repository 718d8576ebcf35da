#include "app/WorldReport.h"

#include <cstdio>

#include "engine/Scene.h"
#include "generation/LoadState.h"
#include "generation/WorldGenerator.h"
#include "mesh/ChunkMeshes.h"
#include "mesh/WorldCounts.h"
#include "world/ChunkCoords.h"
#include "world/Map.h"

namespace {

// FNV-1a, 64 bits: simple and stable across runs and builds.
class Hasher {
public:
    // The running value takes in each byte before it is multiplied, so the same bytes in another
    // order give another result. The product wraps at 64 bits, which is well defined for unsigned
    // numbers.
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
    }
    // Hashes the int as it lies in memory, so the value depends on the machine's byte order.
    void Add(int v) { Add(&v, sizeof v); }
    void Add(Vector3i v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

// A light chunk of nothing but darkness is storage, not world: an edit's
// repair may leave one where a fresh build of the same cells has none.
void AddLights(Hasher& h, const Map3D<uint8_t>& lights) {
    ForEachCell(lights.GetChunks(), [&](Vector3i pos, const Chunk3D<uint8_t>& cell) {
        bool dark = true;
        for (int z = 0; z < CHUNK_SIZE && dark; ++z)
            for (int y = 0; y < CHUNK_SIZE && dark; ++y)
                for (int x = 0; x < CHUNK_SIZE && dark; ++x) dark = cell.At(x, y, z) == 0;
        if (dark) return;
        h.Add(pos);
        for (int z = 0; z < CHUNK_SIZE; ++z)
            for (int y = 0; y < CHUNK_SIZE; ++y)
                for (int x = 0; x < CHUNK_SIZE; ++x) {
                    const uint8_t v = cell.At(x, y, z);
                    h.Add(&v, 1);
                }
    });
}

// Pads to 16 digits, so 255 ends in "ff" after 14 zeros. The hash is reported as text because many
// JSON readers hold numbers as doubles and lose digits above 2^53.
std::string Hex(uint64_t v) {
    char text[19];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

}  // namespace

uint64_t WorldHash(const Map& map) {
    Hasher h;
    const List3D<Chunk>& chunks = map.GetChunks();
    ForEachCell(chunks, [&](Vector3i pos, const Chunk& chunk) {
        h.Add(pos);
        for (int z = 0; z < CHUNK_SIZE; ++z)
            for (int y = 0; y < CHUNK_SIZE; ++y)
                for (int x = 0; x < CHUNK_SIZE; ++x) {
                    // Copied to a local of fixed width because Add reads raw bytes through a
                    // pointer; two bytes per cell enter the hash.
                    const uint16_t v = chunk.GetPacked(x, y, z);
                    h.Add(&v, sizeof v);
                }
    });

    // Ray cells exist only for columns next to chunk columns (rays reach one
    // column past a generated column), so the chunk box widened by one covers
    // them all; a second column of margin costs nothing.
    const Map2D<int16_t>& rays = map.GetSunLightmap().GetRays();
    const Vector3i lo = chunks.GetMin(), hi = chunks.GetMax();
    // With lo.z = -2 and hi.z = 2, cz runs from -4 to 3. Columns without a ray cell are skipped
    // and add nothing, not even their position.
    for (int cz = lo.z - 2; cz < hi.z + 2; ++cz)
        for (int cx = lo.x - 2; cx < hi.x + 2; ++cx)
            if (const Chunk2D<int16_t>* cell = rays.GetChunk(cx, cz)) {
                // Ray cells belong to a column and have no height, so y is given as 0.
                h.Add(Vector3i(cx, 0, cz));
                for (int z = 0; z < CHUNK_SIZE; ++z)
                    for (int x = 0; x < CHUNK_SIZE; ++x) {
                        const int16_t v = cell->At(x, z);
                        h.Add(&v, sizeof v);
                    }
            }
    AddLights(h, map.GetSunLightmap().GetLights());
    AddLights(h, map.GetLightmap().GetLights());
    return h.value();
}

void AddWorldReport(Scene& scene, nlohmann::json& report) {
    const WorldGenerator* streamer = scene.FindObjectOfType<WorldGenerator>();
    const Map* map = streamer ? streamer->GetMap() : nullptr;
    if (!map) {
        report["world"] = nullptr;
        return;
    }
    WorldCounts counts = CountWorld(scene, *map);
    const WorldGenerator::Stats& stats = streamer->GetStats();
    report["world"] = {
        {"columns_built", stats.columnsBuilt},
        {"chunks", counts.chunks},
        {"chunk_renderers", counts.renderers},
        {"meshes", counts.meshes},
        {"time_loading", streamer->GetTimeLoading()},
        {"load_end", LoadState::Ended(scene)},
        {"load_end_frame", stats.loadEndFrame ? nlohmann::json(*stats.loadEndFrame) : nullptr},
    };
    report["world_hash"] = Hex(WorldHash(*map));
    // The world's own storage per chunk column: blocks, both light stores and
    // the meshes' CPU copies (what is left of them after upload).
    constexpr double KIB = 1024.0;
    double blocks = double(counts.blockBytes);
    double light = double(counts.lightChunks) * Chunk::CELLS;
    double meshes = double(counts.meshCpuBytes);
    nlohmann::json& memory = report["memory"];
    memory["columns_loaded"] = counts.columns;
    memory["chunk_blocks_kib"] = blocks / KIB;
    memory["light_kib"] = light / KIB;
    memory["mesh_cpu_kib"] = meshes / KIB;
    memory["world_kib_per_column"] =
        counts.columns ? (blocks + light + meshes) / KIB / counts.columns : 0.0;
    nlohmann::json& timing = report["timing"];
    timing["generation_cpu_s"] = streamer->GenerationCpuSeconds();
    timing["commit_cpu_s"] = stats.commitCpu;
    timing["lighting_cpu_s"] = stats.lightingCpu;
    const ChunkMeshes* chunkMeshes = ChunkMeshes::Of(*map);
    timing["meshing_cpu_s"] = chunkMeshes ? chunkMeshes->cpuSeconds : 0.0;
}
