/*
 * Decides which cells of a chunk may show a face and lays out the flags and light that the face
 * builders read. ShowsNothing can rule a chunk out from block values and the neighbours' touching
 * planes alone. Load gathers the 27 surrounding positions, fills flags and row masks, derives the
 * candidates from the masks, and only then fills the light rows those candidates need. LoadLight
 * repeats just the light part for rows already known. Flag lookups share one table per block
 * index, which is filled through map_ and stays filled until Unload, so map_ must be set before
 * the first lookup.
 */
#include "mesh/CellCache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// An opaque cube gives OPAQUE_CUBE, CUBE and SOLID, 4 + 16 + 64 = 84. EMPTY and SOLID never occur
// together, so no result equals the table's UNSEEN mark, 0xFF.
uint8_t CellCache::FlagsOf(const Block* block) {
    if (!block) return EMPTY | ALPHA;
    uint8_t f = block->IsAlpha() ? ALPHA : 0;
    Block::Kind kind = block->GetKind();
    if (kind == Block::Kind::Cube && !block->IsAlpha()) f |= OPAQUE_CUBE;
    if (kind == Block::Kind::Cactus) f |= CACTUS;
    if (kind == Block::Kind::Cube) f |= CUBE;
    if (kind == Block::Kind::Fluid) f |= FLUID;
    return f | SOLID;
}

// The two low bits of a packed cell are dropped, so values that differ only there share one entry.
// The index is noted in seen_ so that Unload can find it.
uint8_t CellCache::FirstFlags(uint16_t packed) {
    seen_.push_back(uint16_t(packed >> 2));
    return flagsById_[packed >> 2] = FlagsOf(map_->Decode(packed).block);
}

// Resets only the entries that were met, not all 16384. The loaded arrays and row masks are left
// alone.
void CellCache::Unload() {
    for (uint16_t id : seen_) flagsById_[id] = UNSEEN;
    seen_.clear();
}

// Reads cells[0] at once, so n must be at least 4.
bool CellCache::RunHidden(const uint16_t* cells, int n, uint8_t hiddenBy) {
    // Runs of one block are the rule: look each run up once, four cells at a time.
    uint16_t last = cells[0];
    if (!(Flags(last) & hiddenBy)) return false;
    // Four copies of the value side by side: 5 becomes 0x0005000500050005, which one comparison
    // checks against four cells.
    uint64_t run = last * REPEAT4;
    for (int i = 0; i < n; i += 4) {
        uint64_t word;
        std::memcpy(&word, cells + i, sizeof word);
        if (word == run) continue;
        for (int k = 0; k < 4; ++k)
            if (cells[i + k] != last) {
                last = cells[i + k];
                if (!(Flags(last) & hiddenBy)) return false;
            }
        // The last cell of a mixed word sets the next pattern: after A A B B the following words
        // are compared with B.
        run = last * REPEAT4;
    }
    return true;
}

// Tells whether the touching layer of a neighbour chunk has a cell without a flag of `hiddenBy`,
// behind which a face would show.
bool CellCache::PlaneShows(const Chunk* chunk, int axis, int layer, uint8_t hiddenBy) {
    if (!chunk) return true;  // air beyond
    const ChunkCells& cells = chunk->cells();
    bool allHidden = true;
    // If every value in the chunk hides, so does the plane, and no row needs decoding.
    cells.ForEachValue([&](uint16_t v) { allHidden &= (Flags(v) & hiddenBy) != 0; });
    if (allHidden) return false;
    constexpr int ROW = CHUNK_SIZE, LAYER = CHUNK_SIZE * CHUNK_SIZE;
    uint16_t row[ROW];
    if (axis == 0) {
        // Cells with equal x lie 16 apart, so this plane has no contiguous rows and is read cell
        // by cell through all of z and y.
        for (int i = layer; i < Chunk::CELLS; i += ROW)
            if (!(Flags(cells.Get(i)) & hiddenBy)) return true;
        return false;
    }
    // Rows of the plane: all 16 of layer z, or row y of every z.
    for (int k = 0; k < CHUNK_SIZE; ++k) {
        cells.DecodeRow(axis == 2 ? layer * LAYER + k * ROW : k * LAYER + layer * ROW, row);
        if (!RunHidden(row, ROW, hiddenBy)) return true;
    }
    return false;
}

bool CellCache::ShowsNothing(const Chunk& chunk) {
    map_ = &chunk.GetMap();
    constexpr uint8_t UNIFORM = EMPTY | OPAQUE_CUBE | FLUID;
    // What every cell is, from the values the chunk holds.
    uint8_t all = 0xFF;
    // ANDing keeps only the flags that all cells share: two opaque cube types leave OPAQUE_CUBE
    // set, while air beside stone leaves no UNIFORM bit and the chunk needs a full Load.
    chunk.cells().ForEachValue([&](uint16_t v) { all &= Flags(v); });
    if (!(all & UNIFORM)) return false;
    if (all & EMPTY) return true;
    // Opaque cubes hide behind opaque cubes, fluid behind anything but air.
    uint8_t hiddenBy = (all & OPAQUE_CUBE) ? OPAQUE_CUBE : SOLID;
    const Map& map = *map_;
    Vector3i c = chunk.GetPosition();
    for (size_t d = 0; d < faces::DIRECTIONS.size(); ++d) {
        auto [dx, dy, dz] = faces::DIRECTIONS[d];
        // The world's bottom layer is never drawn, so nothing faces below it.
        if (dy < 0 && c.y == 0) continue;
        int axis = dx ? 0 : dy ? 1 : 2;
        // The neighbour's layer that touches this chunk: its first one in a positive direction,
        // its last one in a negative direction.
        int layer = (dx + dy + dz) > 0 ? 0 : 15;
        if (PlaneShows(map.GetChunk(c + Vector3i(dx, dy, dz)), axis, layer, hiddenBy)) return false;
    }
    return true;
}

template <int n>
void CellCache::FillFlags(const uint16_t* cells, int index, int bz, int by, int bx) {
    // Writes n flags from `index` on and ORs the matching bits into the row's masks from bit bx
    // on. Three calls make up one box row, bits 0, 1 to 16 and 17, so the masks must be zero
    // before the first.
    uint8_t* flags = &loaded_.flags[size_t(index)];
    uint32_t opaque = 0, solid = 0, cube = 0, fluid = 0;
    if (cells) {
        bool same = true;
        for (int k = 1; k < n; ++k) same &= cells[k] == cells[0];
        if (same) {
            uint8_t f = Flags(cells[0]);
            std::fill(flags, flags + n, f);
            // For n = 16 and bx = 1 this is 0xFFFF << 1 = 0x1FFFE, the chunk's own cells without
            // the border bits.
            uint32_t bits = ((1u << n) - 1) << bx;
            opaque = f & OPAQUE_CUBE ? bits : 0;
            solid = f & SOLID ? bits : 0;
            cube = f & CUBE ? bits : 0;
            fluid = f & FLUID ? bits : 0;
        } else {
            for (int k = 0; k < n; ++k) {
                uint8_t f = flags[k] = Flags(cells[k]);
                uint32_t bit = 1u << (bx + k);
                opaque |= f & OPAQUE_CUBE ? bit : 0;
                solid |= f & SOLID ? bit : 0;
                cube |= f & CUBE ? bit : 0;
                fluid |= f & FLUID ? bit : 0;
            }
        }
    } else {
        std::fill(flags, flags + n, uint8_t(EMPTY | ALPHA));
    }
    size_t r = size_t(bz * SIZE + by);
    opaque_[r] |= opaque;
    solid_[r] |= solid;
    cube_[r] |= cube;
    fluid_[r] |= fluid;
}

namespace {
constexpr uint16_t MAX_LEVEL = 15;
// What a missing store reads: no light (read as 1), no sun ray reaching down.
constexpr uint8_t NO_LIGHT_ROW[CHUNK_SIZE] = {};
// With the largest height in every column, the direct sun test fails for world heights below
// 32767.
constexpr std::array<int16_t, CHUNK_SIZE> NoRays() {
    std::array<int16_t, CHUNK_SIZE> rays{};
    rays.fill(INT16_MAX);
    return rays;
}
constexpr std::array<int16_t, CHUNK_SIZE> NO_RAY_ROW = NoRays();
}  // namespace

template <int n>
void CellCache::FillLight(const Sources& from, int index, int x0, int y, int z, int worldY) {
    const uint8_t* block = from.light ? from.light->Row(x0, y, z) : NO_LIGHT_ROW;
    const uint8_t* spread = from.sun ? from.sun->Row(x0, y, z) : NO_LIGHT_ROW;
    const int16_t* ray = from.ray ? from.ray->Row(x0, z) : NO_RAY_ROW.data();
    uint16_t* out = &loaded_.light[size_t(index)];
    // All in 16-bit lanes, without branches: the loop vectorises.
    for (int k = 0; k < n; ++k) {
        uint16_t b = block[k], s = spread[k];
        b = uint16_t(b + (b == 0));  // read at least 1
        s = uint16_t(s + (s == 0));
        // Direct sun reads 15 whatever is stored.
        const uint16_t direct = uint16_t(0 - uint16_t(ray[k] <= worldY));
        s = uint16_t((s & ~direct) | (MAX_LEVEL & direct));
        out[k] = uint16_t(b | s << 8);
    }
}

// Collects pointers to the stores of the chunk and its 26 neighbours, with the chunk itself at
// [1][1][1]. A missing store stays null, which the fill steps read as air, no light or no ray.
void CellCache::Gather(const Chunk& chunk, Around& around) {
    const Map& map = chunk.GetMap();
    const Vector3i chunkPos = chunk.GetPosition();
    const Map3D<uint8_t>& lights = map.GetLightmap().GetLights();
    const Map3D<uint8_t>& sunLights = map.GetSunLightmap().GetLights();
    const Map2D<int16_t>& rays = map.GetSunLightmap().GetRays();
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                Vector3i c = chunkPos + Vector3i(dx, dy, dz);
                around[dz + 1][dy + 1][dx + 1] = {map.GetChunk(c), lights.GetChunk(c),
                                                  sunLights.GetChunk(c), rays.GetChunk(c.x, c.z)};
            }
}

void CellCache::FillRows(const Chunk& chunk, const Around& around, const Rows& rows) {
    // Box coordinate b in 0..17 lies in chunk step ChunkOf(b + LAST_LOCAL) - 1 at
    // local LocalOf(b + LAST_LOCAL).
    const int minY = ChunkOrigin(chunk.GetPosition().y) - 1;
    for (int bz = 0; bz < SIZE; ++bz)
        for (int by = 0; by < SIZE; ++by) {
            // Skipped rows keep whatever light an earlier load left there, so faces may read only
            // the requested rows.
            if (!((rows[size_t(bz)] >> by) & 1)) continue;
            int z = LocalOf(bz + LAST_LOCAL), y = LocalOf(by + LAST_LOCAL);
            // For example, b = 0 gives 15, the previous chunk at local 15; b = 1 gives 16, the
            // middle chunk at 0; b = 17 gives 32, the next chunk at 0.
            const Sources* row = around[ChunkOf(bz + LAST_LOCAL)][ChunkOf(by + LAST_LOCAL)];
            int index = (bz * SIZE + by) * SIZE;
            FillLight<1>(row[0], index, 15, y, z, minY + by);
            FillLight<16>(row[1], index + 1, 0, y, z, minY + by);
            FillLight<1>(row[2], index + 17, 0, y, z, minY + by);
        }
}

void CellCache::LoadLight(const Chunk& chunk, const Rows& rows) {
    map_ = &chunk.GetMap();
    Around around;
    Gather(chunk, around);
    FillRows(chunk, around, rows);
}

bool CellCache::Load(const Chunk& chunk) {
    map_ = &chunk.GetMap();
    Around around;
    Gather(chunk, around);

    chunk.cells().Decode(loaded_.own.data());
    // Flags first: the light is loaded only when some cell shows a face.
    opaque_.fill(0), solid_.fill(0), cube_.fill(0), fluid_.fill(0);
    for (int bz = 0; bz < SIZE; ++bz)
        for (int by = 0; by < SIZE; ++by) {
            int z = LocalOf(bz + LAST_LOCAL), y = LocalOf(by + LAST_LOCAL);
            const Sources* row = around[ChunkOf(bz + LAST_LOCAL)][ChunkOf(by + LAST_LOCAL)];
            int index = (bz * SIZE + by) * SIZE;
            // x -1 from the chunk before, 0..15 from the middle one, 16 from the one after.
            uint16_t before = 0, after = 0, middle[CHUNK_SIZE];
            const uint16_t* cells = nullptr;
            // The chunk's own rows point into the array decoded above, so they are not decoded a
            // second time.
            if (row[1].chunk == &chunk) {
                cells = &loaded_.own[size_t(Chunk::Index(0, y, z))];
            } else if (row[1].chunk) {
                row[1].chunk->cells().DecodeRow(Chunk::Index(0, y, z), middle);
                cells = middle;
            }
            if (row[0].chunk) before = row[0].chunk->GetPacked(LAST_LOCAL, y, z);
            if (row[2].chunk) after = row[2].chunk->GetPacked(0, y, z);
            FillFlags<1>(row[0].chunk ? &before : nullptr, index, bz, by, 0);
            FillFlags<CHUNK_SIZE>(cells, index + 1, bz, by, 1);
            FillFlags<1>(row[2].chunk ? &after : nullptr, index + 17, bz, by, 17);
        }

    int originY = ChunkOrigin(chunk.GetPosition().y);
    uint32_t any = 0;
    // Box rows whose light a face reads: those around a row with candidates.
    Rows needed{};
    for (int z = 0; z < CHUNK_SIZE; ++z)
        for (int y = 0; y < CHUNK_SIZE; ++y) {
            size_t r = size_t((z + 1) * SIZE + y + 1);
            uint32_t o = opaque_[r], s = solid_[r];
            // Shifting lines each cell up with its x neighbours: 0b1110 leaves only bit 2, the one
            // cell set on both sides. Rows r - 1 and r + 1 are the y neighbours, r - SIZE and r +
            // SIZE the z neighbours.
            uint32_t oAround = (o << 1) & (o >> 1) & opaque_[r - 1] & opaque_[r + 1] &
                               opaque_[r - SIZE] & opaque_[r + SIZE];
            uint32_t sAround = (s << 1) & (s >> 1) & solid_[r - 1] & solid_[r + 1] &
                               solid_[r - SIZE] & solid_[r + SIZE];
            // A cube boxed in by opaque cubes, or a fluid boxed in by blocks, shows nothing.
            uint32_t boxed = (cube_[r] & oAround) | (fluid_[r] & sAround);
            uint32_t candidates = s & ~boxed & 0x1FFFEu;
            // The world's bottom layer is stored but never drawn.
            if (originY + y <= Map::FLOOR_Y) candidates = 0;
            loaded_.candidates[size_t(z * CHUNK_SIZE + y)] = candidates;
            any |= candidates;
            // Chunk row y is box row y + 1, so its surroundings are box rows y to y + 2, three
            // bits from y on, and likewise in z. Row (0, 0) asks for box rows 0 to 2 both ways.
            if (candidates)
                for (int bz = z; bz <= z + 2; ++bz) needed[size_t(bz)] |= 7u << y;
        }
    // The flag table is emptied here. After a true result it stays filled, so the caller has to
    // call Unload when done.
    if (!any) {
        Unload();
        return false;
    }

    FillRows(chunk, around, needed);
    return true;
}
