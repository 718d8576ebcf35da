/*
 * Moves columns in and out of a map while tracking which chunk meshes become stale. CommitCells
 * writes the generated cells, the edits and the border ring, collecting changed cells in changed_,
 * and then hands these to DirtySampling. Light follows on the committed cells. DirtySampling
 * either marks chunks in the map or appends them to a log, which lets the same code work on a
 * copy.
 */
#include "generation/ColumnLoader.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "generation/ColumnJob.h"
#include "generation/TerrainGenerator.h"
#include "light/ChunkSunLightComputer.h"
#include "world/ColumnEdits.h"
#include "world/ColumnMap.h"
#include "world/Map.h"

namespace {
bool OnEdge(int local) { return local == 0 || local == Chunk::SIZE_X - 1; }
}  // namespace

void ColumnLoader::CommitCells(const ColumnJob& job) {
    const int cx = job.cx, cz = job.cz;
    const Map& from = *job.cells;
    const List3D<Chunk>& generated = from.GetChunks();
    changed_.clear();

    // Own cells: the whole chunk from generation. A chunk the column already
    // had above its generated top (border cells of a neighbour) is cleared.
    const List3D<Chunk>& chunks = map_.GetChunks();
    // Takes the higher of both maps, so chunks above the generated top are reached and cleared
    // too.
    const int top = std::max(generated.GetMaxY(), chunks.GetMaxY());
    for (int cy = 0; cy < top; ++cy) {
        const Vector3i pos(cx, cy, cz);
        const Chunk* source = from.GetChunk(pos);
        // A chunk is created only when there is something to copy into it. With no source and no
        // existing chunk there is nothing to clear.
        Chunk* target = source ? map_.GetChunkInstance(pos) : map_.GetChunk(pos);
        if (!target) continue;
        // Edge cells are what the meshes of built neighbours show: note the
        // ones that change.
        for (int z = 0; z < Chunk::SIZE_Z; ++z)
            for (int x = 0; x < Chunk::SIZE_X; ++x) {
                if (!OnEdge(x) && !OnEdge(z)) continue;
                for (int y = 0; y < Chunk::SIZE_Y; ++y) {
                    // A missing source chunk stands for all zeros, so clearing an old edge cell
                    // counts as a change. The comparison must run before the copy below overwrites
                    // the target.
                    const uint16_t now = source ? source->GetPacked(x, y, z) : 0;
                    if (target->GetPacked(x, y, z) != now)
                        changed_.push_back(Chunk::ToWorldPosition(pos, Vector3i(x, y, z)));
                }
            }
        if (source)
            target->CopyCellsFrom(*source);
        else
            target->ClearCells();
    }

    // The player's edits of this column, on top of its generation.
    if (const ColumnEdits::Cells* cells = edits_.Find(cx, cz))
        for (const auto& [key, packed] : *cells) {
            const Vector3i p = ColumnEdits::Position(cx, cz, key);
            Chunk* chunk = map_.GetChunkInstance(Chunk::ToChunkPosition(p));
            if (!chunk) continue;
            const Vector3i l = Chunk::ToLocalPosition(p);
            // This compares with the cell just generated, not with the one before the commit. If a
            // cell held 5, generation put 3 and the edit restores 5, the position is noted twice,
            // which costs only a repeated mark.
            if (OnEdge(l.x) || OnEdge(l.z))
                if (chunk->GetPacked(l.x, l.y, l.z) != packed) changed_.push_back(p);
            chunk->SetPacked(packed, l.x, l.y, l.z);
        }

    // The border ring goes only where no column is built yet, and never over
    // a kept edit.
    const int x0 = ChunkOrigin(cx), z0 = ChunkOrigin(cz);
    // The loops cover a square of CHUNK_SIZE + 2 cells a side, and the column's own cells are
    // skipped, which leaves a ring one cell wide with its four corners.
    for (int z = z0 - 1; z <= z0 + CHUNK_SIZE; ++z)
        for (int x = x0 - 1; x <= x0 + CHUNK_SIZE; ++x) {
            if (ChunkOf(x) == cx && ChunkOf(z) == cz) continue;
            if (columns_.IsBuilt(ChunkOf(x), ChunkOf(z))) continue;
            const ColumnEdits::Cells* kept = edits_.Find(ChunkOf(x), ChunkOf(z));
            for (int cy = 0; cy < generated.GetMaxY(); ++cy) {
                const Chunk* source = from.GetChunk(Vector3i(ChunkOf(x), cy, ChunkOf(z)));
                if (!source) continue;
                for (int ly = 0; ly < Chunk::SIZE_Y; ++ly) {
                    const uint16_t packed = source->GetPacked(LocalOf(x), ly, LocalOf(z));
                    // Empty border cells are not written, so they do not erase what another
                    // column's border already put there.
                    if (packed == 0) continue;
                    const Vector3i p(x, ChunkOrigin(cy) + ly, z);
                    if (kept && kept->count(ColumnEdits::Key(p))) continue;
                    Chunk* target = map_.GetChunkInstance(Chunk::ToChunkPosition(p));
                    if (!target) continue;
                    // Built columns beside the ring (diagonal ones too) show it.
                    if (target->GetPacked(LocalOf(x), ly, LocalOf(z)) != packed)
                        changed_.push_back(p);
                    target->SetPacked(packed, LocalOf(x), ly, LocalOf(z));
                }
            }
        }

    // Must come before the marking, since DirtySampling passes over columns that are not built and
    // would otherwise leave out this one.
    MarkBuilt(cx, cz);
    for (Vector3i p : changed_) DirtySampling(p);
}

// Neighbours count as touched because the border ring and the light can leave data in them even
// when they are not built.
void ColumnLoader::MarkBuilt(int cx, int cz) {
    columns_.SetBuilt(cx, cz);
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) touched_.insert({cx + dx, cz + dz});
}

// Needs the cells from CommitCells. Rays come first, then the scattering of light from them, and
// plants last. Plant changes inside the column are not marked here; those reported outside it go
// through DirtySampling.
void ColumnLoader::Light(int cx, int cz, LightExtent* extent) {
    ChunkSunLightComputer::ComputeRays(map_, cx, cz);
    ChunkSunLightComputer::Scatter(map_, columns_, cx, cz, extent);
    terrain_.GeneratePlants(
        cx, cz, [&](Vector3i p) { return edits_.Find(ChunkOf(p.x), ChunkOf(p.z)) != nullptr; },
        [&](Vector3i p) {
            if (ChunkOf(p.x) != cx || ChunkOf(p.z) != cz) DirtySampling(p);
        });
}

// Walks each x, z from its highest block down to just above FLOOR_Y, so grass below an overhang is
// recorded as well. Without a grass block there is nothing to keep.
void ColumnLoader::KeepGrass(int cx, int cz) {
    const Block* grass = terrain_.GetGrass();
    if (!grass) return;
    for (int z = ChunkOrigin(cz); z < ChunkOrigin(cz) + CHUNK_SIZE; ++z)
        for (int x = ChunkOrigin(cx); x < ChunkOrigin(cx) + CHUNK_SIZE; ++x)
            for (int y = map_.GetMaxY(x, z); y > Map::FLOOR_Y; --y) {
                const BlockData cell = map_.GetBlock(x, y, z);
                if (cell.block == grass) edits_.Record({x, y, z}, map_.Encode(cell));
            }
}

// Marks each height within the bounds of the whole map, whether or not this column has a chunk
// there.
void ColumnLoader::DirtyRenderers(int cx, int cz) {
    const List3D<Chunk>& chunks = map_.GetChunks();
    for (int cy = chunks.GetMinY(); cy < chunks.GetMaxY(); ++cy)
        map_.SetDirty(Vector3i(cx, cy, cz));
}

// A cell on a chunk's face, edge or corner is also sampled by the chunks it borders. With local x
// at 0, y at the top and z inside, dx runs from -1 to 0 and dy from 0 to 1, which gives four
// chunks. A corner cell gives eight.
void ColumnLoader::DirtySampling(Vector3i pos) {
    const Vector3i c = Chunk::ToChunkPosition(pos), l = Chunk::ToLocalPosition(pos);
    auto range = [](int local, int& lo, int& hi) {
        lo = local == 0 ? -1 : 0;
        hi = local == Chunk::SIZE_X - 1 ? 1 : 0;
    };
    int x0, x1, y0, y1, z0, z1;
    range(l.x, x0, x1);
    range(l.y, y0, y1);
    range(l.z, z0, z1);
    for (int dz = z0; dz <= z1; ++dz)
        for (int dx = x0; dx <= x1; ++dx) {
            if (!columns_.IsBuiltConst(c.x + dx, c.z + dz)) continue;
            for (int dy = y0; dy <= y1; ++dy) {
                const Vector3i at = c + Vector3i(dx, dy, dz);
                if (!dirtyLog_) {
                    map_.SetDirty(at);
                } else if (dirtyLog_->empty() || dirtyLog_->back() != at) {
                    // Neighbouring cells mostly mark the same chunks: fewer repeats.
                    dirtyLog_->push_back(at);
                }
            }
        }
}

// One chunk with a rebuild pending is enough for false. A built column without any chunks counts
// as meshed.
bool ColumnLoader::IsMeshed(int cx, int cz) const {
    if (!columns_.IsBuiltConst(cx, cz)) return false;
    const ChunkChanges* changes = map_.chunkChanges();
    if (!changes) return true;  // nothing to show
    const List3D<Chunk>& chunks = map_.GetChunks();
    for (int cy = chunks.GetMinY(); cy < chunks.GetMaxY(); ++cy)
        if (const Chunk* chunk = map_.GetChunk(Vector3i(cx, cy, cz)))
            if (changes->RebuildPending(*chunk)) return false;
    return true;
}

// Only this column leaves touched_. Its neighbours stay listed, as they may still hold cells or
// light of their own.
void ColumnLoader::Unload(int cx, int cz) {
    map_.UnloadColumn(cx, cz);
    columns_.SetUnbuilt(cx, cz);
    touched_.erase({cx, cz});
    // Built neighbours drew their edge against cells and light that are gone
    // now: they rebuild it as the world's edge, as a fresh build would.
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx != 0 || dz != 0) && columns_.IsBuiltConst(cx + dx, cz + dz))
                DirtyRenderers(cx + dx, cz + dz);
}
