/*
 * Replays a run of column commits on a private copy of part of the world, then turns the result
 * into lists of differences that can be applied quickly. The constructor gathers the region and
 * copies it. Run saves the starting state, commits and lights the jobs one after another, and
 * compares the copy with that state. Land reads the resulting lists and the copy together, so the
 * copy has to stay as Run left it. Land relies on lists that are filled only when Run finishes
 * with exact_ still true.
 */
#include "generation/ColumnBatch.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include "generation/ColumnLoader.h"
#include "generation/TerrainGenerator.h"
#include "light/LightComputerUtils.h"
#include "light/LightSpread.h"
#include "services/CpuClock.h"
#include "world/ChunkCoords.h"

namespace {

// How far a light pass reads past the cells it writes.
constexpr int READ_REACH = 2;

template <class F>  // f(chunkPos, cell) for every stored cell of column (cx, cz)
void ForEachLight(const LightCells& store, int cx, int cz, F&& f) {
    const List3D<Chunk3D<uint8_t>>& box = store.GetLights().GetChunks();
    // The bounds belong to the whole store, not to this column, so heights where the column holds
    // nothing come back null and are skipped.
    for (int cy = box.GetMinY(); cy < box.GetMaxY(); ++cy)
        if (const Chunk3D<uint8_t>* cell = store.GetLights().GetChunk(cx, cy, cz))
            f(Vector3i(cx, cy, cz), *cell);
}

template <class F>  // f(chunk) for every chunk of column (cx, cz)
void ForEachChunk(const Map& map, int cx, int cz, F&& f) {
    const List3D<Chunk>& chunks = map.GetChunks();
    for (int cy = chunks.GetMinY(); cy < chunks.GetMaxY(); ++cy)
        if (const Chunk* chunk = map.GetChunk(Vector3i(cx, cy, cz))) f(*chunk);
}

bool OnEdge(int local) { return local == 0 || local == CHUNK_SIZE - 1; }

// Whether every cell the pass wrote lies far enough inside the 3x3 columns
// around (cx, cz) that all it read was copied.
bool InsideNeighbourhood(const LightExtent& e, int cx, int cz) {
    if (e.minX > e.maxX) return true;  // wrote nothing
    // Both ends are inclusive. Taking a CHUNK_SIZE of 16 as an example, column 0 has a
    // neighbourhood from -16 to 31, so writes may span x0 = -14 to x1 = 29. A write at 30 could
    // have read cell 32, which was not necessarily copied.
    const int x0 = ChunkOrigin(cx - 1) + READ_REACH, x1 = ChunkOrigin(cx + 2) - 1 - READ_REACH;
    const int z0 = ChunkOrigin(cz - 1) + READ_REACH, z1 = ChunkOrigin(cz + 2) - 1 - READ_REACH;
    return e.minX >= x0 && e.maxX <= x1 && e.minZ >= z0 && e.maxZ <= z1;
}

}  // namespace

ColumnBatch::ColumnBatch(std::vector<std::shared_ptr<ColumnJob>> jobs, const Map& world,
                         const ColumnMap& columns, const ColumnEdits& edits)
    : jobs_(std::move(jobs)) {
    copy_->SetBlockSet(world.GetBlockSet());
    // Neighbourhoods of nearby jobs overlap. Two jobs side by side give 18 entries, of which 12
    // remain after duplicates go. The sorted order is also what the binary search in Covers needs.
    for (const auto& job : jobs_)
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) region_.push_back({job->cx + dx, job->cz + dz});
    std::sort(region_.begin(), region_.end());
    region_.erase(std::unique(region_.begin(), region_.end()), region_.end());

    for (const auto& [cx, cz] : region_) {
        ForEachChunk(world, cx, cz, [&](const Chunk& chunk) {
            copy_->GetChunkInstance(chunk.GetPosition())->CopyCellsFrom(chunk);
        });
        ForEachLight(world.GetSunLightmap(), cx, cz, [&](Vector3i pos, const auto& cell) {
            copy_->GetSunLightmap().SetChunk(pos, cell);
        });
        ForEachLight(world.GetLightmap(), cx, cz, [&](Vector3i pos, const auto& cell) {
            copy_->GetLightmap().SetChunk(pos, cell);
        });
        // Missing rays stay missing in the copy, so that KeepBefore records null and NoteChanges
        // can tell a new ray cell from a changed one.
        if (const Chunk2D<int16_t>* rays = world.GetSunLightmap().GetRays().GetChunk(cx, cz))
            copy_->GetSunLightmap().SetRays(cx, cz, *rays);
        if (columns.IsBuiltConst(cx, cz)) columns_.SetBuilt(cx, cz);
        if (const ColumnEdits::Cells* cells = edits.Find(cx, cz)) edits_.Restore(cx, cz, *cells);
    }
}

// True for the neighbours of the batch's columns as well as for the columns themselves, since Land
// may write to both. InBatch is the narrower test.
bool ColumnBatch::Covers(int cx, int cz) const {
    return std::binary_search(region_.begin(), region_.end(), Column{cx, cz});
}

bool ColumnBatch::InBatch(Column c) const {
    for (const auto& job : jobs_)
        if (job->cx == c.first && job->cz == c.second) return true;
    return false;
}

// Commits the jobs in their given order, so a later column meets the cells, light and built marks
// of the earlier ones. KeepBefore must come first, because the differences are measured against
// what it saves.
void ColumnBatch::Run(const TerrainGenerator& prototype) {
    KeepBefore();
    TerrainGenerator terrain(prototype, *copy_);
    ColumnLoader loader(*copy_, columns_, edits_, terrain);
    // The renderers belong to the world, so chunks to rebuild are collected in dirty_ here and
    // marked later by Land.
    loader.SetDirtyLog(&dirty_);
    for (const auto& job : jobs_) {
        {
            CpuScope cpu(commitCpu_);
            loader.CommitCells(*job);
        }
        // A fresh extent for each job, because each is checked against the neighbourhood of its
        // own column.
        LightExtent extent;
        {
            CpuScope cpu(lightingCpu_);
            loader.Light(job->cx, job->cz, &extent);
        }
        // Once a pass has gone too far the copy may differ from the world, so the remaining jobs
        // are not tried and no changes are noted.
        if (!InsideNeighbourhood(extent, job->cx, job->cz)) {
            exact_ = false;
            break;
        }
    }
    if (exact_) {
        CpuScope cpu(commitCpu_);
        NoteChanges();
    }
    // Set last, on the inexact path too. The release store makes exact_ and the change lists
    // visible to a thread that reads done with acquire.
    done.store(true, std::memory_order_release);
}

// Saves a version number for each chunk, which is enough to decide whether to copy it back whole.
// Light and rays are saved in full, because NoteChanges needs to know which single cells differ.
void ColumnBatch::KeepBefore() {
    for (const Column& c : region_) {
        ForEachChunk(*copy_, c.first, c.second, [&](const Chunk& chunk) {
            cellVersions_.push_back({chunk.GetPosition(), chunk.cells().version()});
        });
        auto keep = [&](bool sun) {
            // The returned lambda outlives the call that made it, so sun is captured by value and
            // not as a reference to a parameter that is gone.
            return [&, sun](Vector3i pos, const Chunk3D<uint8_t>& cell) {
                lightBefore_.push_back({pos, sun, std::make_unique<Chunk3D<uint8_t>>(cell)});
            };
        };
        ForEachLight(copy_->GetSunLightmap(), c.first, c.second, keep(true));
        ForEachLight(copy_->GetLightmap(), c.first, c.second, keep(false));
        const Chunk2D<int16_t>* rays =
            copy_->GetSunLightmap().GetRays().GetChunk(c.first, c.second);
        rayBefore_.push_back({c, rays ? std::make_unique<Chunk2D<int16_t>>(*rays) : nullptr});
    }
}

// Compares the copy with what KeepBefore saved and fills the lists that Land works through. Runs
// after the last job, so a cell changed by several jobs is noted by its final value.
void ColumnBatch::NoteChanges() {
    std::sort(dirty_.begin(), dirty_.end(), [](Vector3i a, Vector3i b) {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    });
    dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
    std::map<std::tuple<int, int, int>, uint32_t> versions;
    for (const auto& [pos, version] : cellVersions_) versions[{pos.x, pos.y, pos.z}] = version;
    // Holds plain pointers into lightBefore_, which must keep its entries while this map is in
    // use. The bool in the key separates sun light from the other store at the same position.
    std::map<std::tuple<int, int, int, bool>, const Chunk3D<uint8_t>*> before;
    for (const LightBefore& b : lightBefore_)
        before[{b.pos.x, b.pos.y, b.pos.z, b.sun}] = b.cell.get();

    for (const Column& c : region_) {
        ForEachChunk(*copy_, c.first, c.second, [&](const Chunk& chunk) {
            const Vector3i pos = chunk.GetPosition();
            auto it = versions.find({pos.x, pos.y, pos.z});
            // A chunk without a saved version was created during the run and is copied back like a
            // changed one.
            if (it == versions.end() || it->second != chunk.cells().version())
                changedCells_.push_back(pos);
        });
        const bool own = InBatch(c);
        auto note = [&](bool sun) {
            return [&, sun](Vector3i pos, const Chunk3D<uint8_t>& cell) {
                auto it = before.find({pos.x, pos.y, pos.z, sun});
                const Chunk3D<uint8_t>* was = it == before.end() ? nullptr : it->second;
                // Equal bytes mean there is nothing to copy or mark. A light cell made during the
                // run has no earlier state and always goes on.
                if (was && std::memcmp(was, &cell, sizeof cell) == 0) return;
                light_.push_back({pos, sun});
                // A batch column's own meshes are all made new: only its
                // edge cells, which the meshes beside it read, need telling.
                for (int z = 0; z < CHUNK_SIZE; ++z)
                    for (int y = 0; y < CHUNK_SIZE; ++y)
                        for (int x = 0; x < CHUNK_SIZE; ++x) {
                            if (own && !OnEdge(x) && !OnEdge(z)) continue;
                            // Light that was not stored before counts as 0, so a new cell holding
                            // 0 adds no mark, while its whole chunk is still copied back.
                            if (cell.At(x, y, z) != (was ? was->At(x, y, z) : 0))
                                lightChanged_.push_back(Chunk::ToWorldPosition(pos, {x, y, z}));
                        }
            };
        };
        ForEachLight(copy_->GetSunLightmap(), c.first, c.second, note(true));
        ForEachLight(copy_->GetLightmap(), c.first, c.second, note(false));
    }

    for (const RayBefore& b : rayBefore_) {
        const auto [cx, cz] = b.column;
        const Chunk2D<int16_t>* now = copy_->GetSunLightmap().GetRays().GetChunk(cx, cz);
        if (!now) continue;
        // A new ray cell has no earlier heights to compare, so it goes on both lists: rays_ for
        // copying and newRays_ for marking its full height.
        if (!b.cell) {
            newRays_.push_back(b.column);
            rays_.push_back(b.column);
            continue;
        }
        bool moved = false;
        for (int z = 0; z < CHUNK_SIZE; ++z)
            for (int x = 0; x < CHUNK_SIZE; ++x)
                if (b.cell->At(x, z) != now->At(x, z)) {
                    rayChanges_.push_back({ChunkOrigin(cx) + x, ChunkOrigin(cz) + z,
                                           b.cell->At(x, z), now->At(x, z)});
                    moved = true;
                }
        if (moved) rays_.push_back(b.column);
    }
}

// Copies cells, light and rays first and marks chunks afterwards, so the marking works on the
// finished state of the world. Call it only when Exact() is true.
void ColumnBatch::Land(Map& world, ColumnLoader& loader) {
    // The chunk in the copy cannot be null, because NoteChanges listed these positions from chunks
    // it found there.
    for (Vector3i pos : changedCells_)
        world.GetChunkInstance(pos)->CopyCellsFrom(*copy_->GetChunk(pos));
    for (const auto& [pos, sun] : light_) {
        const LightCells& from = sun ? static_cast<const LightCells&>(copy_->GetSunLightmap())
                                     : static_cast<const LightCells&>(copy_->GetLightmap());
        LightCells& to = sun ? static_cast<LightCells&>(world.GetSunLightmap())
                             : static_cast<LightCells&>(world.GetLightmap());
        to.SetChunk(pos, *from.GetLights().GetChunk(pos));
    }
    const SunLightMap& rays = copy_->GetSunLightmap();
    for (const auto& [cx, cz] : rays_)
        world.GetSunLightmap().SetRays(cx, cz, *rays.GetRays().GetChunk(cx, cz));
    for (const auto& job : jobs_) loader.MarkBuilt(job->cx, job->cz);

    // The chunks the passes would have marked had they run on the world.
    const int top = world.GetChunks().GetMaxY() * CHUNK_SIZE;
    // Without earlier heights, each x, z is marked from its sun height, or from 0 if that is
    // lower, up to the top of the world's chunks.
    for (const auto& [cx, cz] : newRays_)
        for (int z = ChunkOrigin(cz); z < ChunkOrigin(cz + 1); ++z)
            for (int x = ChunkOrigin(cx); x < ChunkOrigin(cx + 1); ++x)
                LightComputerUtils::SetColumnLightDirty(world, x, z,
                                                        std::max(rays.GetSunHeight(x, z), 0), top);
    // Only the stretch between the two heights changed its direct sun. A height going from 12 to
    // 20 marks 12 to 20, and so does one going from 20 to 12.
    for (const RayChange& r : rayChanges_)
        LightComputerUtils::SetColumnLightDirty(
            world, r.x, r.z, std::max(std::min(r.before, r.now), 0), std::max(r.before, r.now));
    LightDirtyMarker marker(world);
    for (Vector3i p : lightChanged_) marker.Mark(p);
    for (Vector3i c : dirty_) world.SetDirty(c);
}
