#include "mesh/ChunkBuilder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "mesh/FaceTables.h"
#include "world/Map.h"

namespace {

// At most 24 vertices a cell (six faces; a plant needs 8).
constexpr size_t MOST_VERTICES = size_t(Chunk::CELLS) * 24;
constexpr size_t QUADS_RESERVE = size_t(Chunk::CELLS) * 6;
constexpr float UV_INSET = 1.0f / 256.0f;  // of the rectangle's size

// Corner k of the rectangle as the face tables order them. The corners sit a
// hair inside: a coordinate interpolated right at a face's edge can round
// past it and sample the next tile, showing as a thin line along block edges.
std::array<uint32_t, 4> Corners(const TextureRect& r) {
    float dx = r.width * UV_INSET, dy = r.height * UV_INSET;
    uint32_t x0 = packed::PackUv(r.x + dx), y0 = packed::PackUv(r.y + dy);
    uint32_t x1 = packed::PackUv(r.x + r.width - dx), y1 = packed::PackUv(r.y + r.height - dy);
    return {x1 | y0 << 16, x1 | y1 << 16, x0 | y1 << 16, x0 | y0 << 16};
}

PackedVertex Vertex(uint32_t word, uint32_t uv) {
    return {word, uint16_t(uv & 0xFFFF), uint16_t(uv >> 16)};
}

PackedLight Light(uint32_t sum) { return {uint8_t(sum & 0xFF), uint8_t(sum >> 8)}; }

// A light recipe word per face (one for a plant's two quads): the box cell,
// the face (or PLANT), which corners take four cells, the block's own glow.
// The mesh keeps them after the two words of the stamp it was built at and
// the box rows the faces' light reads (CellCache::Rows).
constexpr size_t RECIPE_ROWS = 2, RECIPE_HEADER = RECIPE_ROWS + CellCache::SIZE;
constexpr int RECIPE_FACE_SHIFT = 13, RECIPE_FOUR_SHIFT = 16, RECIPE_GLOW_SHIFT = 20;
constexpr uint32_t RECIPE_CELL_MASK = (1u << RECIPE_FACE_SHIFT) - 1;
constexpr uint32_t RECIPE_FACE_MASK = 7, RECIPE_FOUR_MASK = 0xF, RECIPE_GLOW_MASK = 0xFF;
constexpr uint32_t PLANT = 7;
constexpr int PLANT_VERTICES = 8;
static_assert(CellCache::CELLS <= int(RECIPE_CELL_MASK) + 1);

uint32_t Recipe(int i, uint32_t face, uint32_t four, uint8_t glow) {
    return uint32_t(i) | face << RECIPE_FACE_SHIFT | four << RECIPE_FOUR_SHIFT |
           uint32_t(glow) << RECIPE_GLOW_SHIFT;
}

// The nine cells lighting a face: the cell in front of it and its eight
// neighbours along the face; per corner k the slots of its four (the cell
// in front, the two toward the corner, the diagonal one).
struct FaceSamples {
    std::array<int, 9> steps{};
    std::array<std::array<int, 4>, 4> slots{};
};
constexpr std::array<FaceSamples, 6> SampleTable() {
    std::array<FaceSamples, 6> out{};
    for (int f = 0; f < 6; ++f) {
        FaceSamples& t = out[size_t(f)];
        int n = 0;
        auto slot = [&](int step) {
            for (int j = 0; j < n; ++j)
                if (t.steps[size_t(j)] == step) return j;
            t.steps[size_t(n)] = step;
            return n++;
        };
        for (int k = 0; k < 4; ++k) {
            const faces::CornerSteps& c = faces::CORNERS[size_t(f)][size_t(k)];
            t.slots[size_t(k)] = {slot(c.base), slot(c.a), slot(c.b), slot(c.corner)};
        }
    }
    return out;
}
constexpr auto SAMPLES = SampleTable();

// The smooth light of face F's four corners of box cell i: for each, the
// cell in front and its neighbours toward the corner, with the diagonal one
// where bit k of `four` says it shows (else three); a light-giving cube glows
// at least at its own level. One instance per face, so that every step and
// slot is a constant and the nine cells stay in registers.
template <int F>
[[gnu::always_inline]] inline void CornerLightsOf(const uint16_t* at, uint32_t four, uint32_t glow,
                                                  PackedLight* out) {
    static_assert(std::endian::native == std::endian::little && sizeof(PackedLight) == 2,
                  "a light sum's low byte is the block light, its high byte the sun");
    constexpr FaceSamples t = SAMPLES[F];
    uint32_t v[9];
    for (int j = 0; j < 9; ++j) v[j] = at[t.steps[size_t(j)]];
    uint16_t sums[4];
    for (int k = 0; k < 4; ++k) {
        const auto& s = t.slots[size_t(k)];
        uint32_t sum = v[s[0]] + v[s[1]] + v[s[2]];
        // Four levels in 15ths times 3, or three times 4: their mean in 180ths.
        // Without a branch: which corners show their diagonal follows no pattern.
        const uint32_t shows = (four >> k) & 1;
        sum = (sum + (v[s[3]] & (0u - shows))) * (4 - shows);
        sums[k] = uint16_t(std::max(sum & 0xFF, glow) | (sum & 0xFF00));
    }
    std::memcpy(out, sums, sizeof sums);
}

inline void CornerLights(const CellCache::Loaded& cells, int i, int f, uint32_t four, uint32_t glow,
                         PackedLight* out) {
    const uint16_t* at = cells.Lights() + i;
    switch (f) {
        case 0:
            return CornerLightsOf<0>(at, four, glow, out);
        case 1:
            return CornerLightsOf<1>(at, four, glow, out);
        case 2:
            return CornerLightsOf<2>(at, four, glow, out);
        case 3:
            return CornerLightsOf<3>(at, four, glow, out);
        case 4:
            return CornerLightsOf<4>(at, four, glow, out);
        default:
            return CornerLightsOf<5>(at, four, glow, out);
    }
}

// The box rows (z, y) a face's light reads around its cell's row: per z
// step -1, 0, 1 a mask of the y steps -1, 0, 1 (bits 0, 1, 2). The corners
// read the cell in front and its neighbours along the face; a plant its cell.
using RowSteps = std::array<uint32_t, 3>;
constexpr std::array<RowSteps, 8> FaceRows() {
    std::array<RowSteps, 8> out{};
    for (int f = 0; f < 6; ++f) {
        const auto [dx, dy, dz] = faces::DIRECTIONS[size_t(f)];
        for (int z = -1; z <= 1; ++z)
            for (int y = -1; y <= 1; ++y) {
                // Along the normal only its step; across it every step.
                bool zOk = dz != 0 ? z == dz : true, yOk = dy != 0 ? y == dy : true;
                if (zOk && yOk) out[size_t(f)][size_t(z + 1)] |= 1u << (y + 1);
            }
    }
    out[PLANT][1] = 1u << 1;
    return out;
}
constexpr auto FACE_ROWS = FaceRows();

CellCache::Rows RowsRead(const uint32_t* faces, size_t count) {
    constexpr int SIZE = CellCache::SIZE;
    CellCache::Rows rows{};
    for (size_t q = 0; q < count; ++q) {
        const uint32_t word = faces[q];
        const int row = int(word & RECIPE_CELL_MASK) / SIZE;
        const int bz = row / SIZE, by = row % SIZE;  // 1..16: a cell of the chunk
        const RowSteps& steps = FACE_ROWS[(word >> RECIPE_FACE_SHIFT) & RECIPE_FACE_MASK];
        for (int dz = 0; dz < 3; ++dz) rows[size_t(bz - 1 + dz)] |= steps[size_t(dz)] << (by - 1);
    }
    return rows;
}

PackedLight PlantLight(const CellCache::Loaded& cells, int i) {
    return Light(uint32_t(cells.GetLight(i)) * packed::LIGHT_PER_LEVEL);
}

}  // namespace

ChunkBuilder::Staging::Staging()
    : vertices(std::make_unique_for_overwrite<PackedVertex[]>(MOST_VERTICES)),
      lights(std::make_unique_for_overwrite<PackedLight[]>(MOST_VERTICES)),
      recipe(std::make_unique_for_overwrite<uint32_t[]>(RECIPE_HEADER + MOST_VERTICES / 4)),
      lookOf(std::make_unique<uint8_t[]>(1 << 16)) {}

ChunkBuilder::Staging& ChunkBuilder::staging() {
    // Per thread, so that builds may run on several at once.
    thread_local Staging s;
    return s;
}

const ChunkBuilder::Look& ChunkBuilder::Staging::LookOf(const BlockSet* blocks, uint16_t packed) {
    uint8_t& index = lookOf[packed];
    if (index > 0) return looks[size_t(index) - 1];
    BlockData data = Map::Decode(blocks, packed);
    const Block& block = *data.block;
    Look look;
    look.atlas = uint8_t(std::max(block.GetAtlasID(), 0));
    switch (block.GetKind()) {
        case Block::Kind::Cube: {
            const auto& cube = static_cast<const Cube&>(block);
            look.glow = uint8_t(cube.GetLight() * packed::LIGHT_PER_LEVEL);
            for (int f = 0; f < 6; ++f)
                look.uv[size_t(f)] = Corners(cube.GetFace(CubeFace(f), data.direction));
            break;
        }
        case Block::Kind::Cactus:
            for (int f = 0; f < 6; ++f)
                look.uv[size_t(f)] =
                    Corners(static_cast<const Cactus&>(block).GetFace(CubeFace(f)));
            break;
        case Block::Kind::Fluid:
            look.uv.fill(Corners(static_cast<const Fluid&>(block).face));
            break;
        case Block::Kind::Cross:
            look.uv[0] = Corners(static_cast<const Cross&>(block).GetFace());
            break;
    }
    if (looks.size() == 255) return spare = look;
    looks.push_back(look);
    index = uint8_t(looks.size());
    looked.push_back(packed);
    return looks.back();
}

ChunkBuilder::Stamp ChunkBuilder::StampOf(const Chunk& chunk) {
    const Map& map = chunk.GetMap();
    const Vector3i c = chunk.GetPosition();
    uint32_t hash = 2166136261u;  // FNV-1a
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0 && dz == 0) continue;
                // No chunk reads as air, as does a chunk whose border was never written.
                const Chunk* near = map.GetChunk(c + Vector3i(dx, dy, dz));
                hash = (hash ^ (near ? near->cells().borderVersion() : 0)) * 16777619u;
            }
    return {chunk.cells().version(), hash};
}

void ChunkBuilder::Build(Chunk& chunk, bool onlyLight) {
    Staging& st = staging();
    st.count = 0;
    for (auto& list : st.quads) list.clear();
    CellCache& cells = st.cells;
    if (cells.ShowsNothing(chunk)) {
        cells.Unload();
        return;
    }
    if (!cells.Load(chunk)) return;
    Faces(st, cells.loaded(), chunk.GetMap().GetBlockSet(), StampOf(chunk), onlyLight);
    cells.Unload();
}

std::unique_ptr<ChunkBuilder::Snapshot> ChunkBuilder::TakeSnapshot(const Chunk& chunk) {
    // Loaded where builds on this thread load, then only what the faces read
    // is copied: the snapshot is left uninitialised until then.
    auto s = std::make_unique_for_overwrite<Snapshot>();
    s->blocks = chunk.GetMap().GetBlockSet();
    s->stamp = StampOf(chunk);
    CellCache& cache = staging().cells;
    s->showsNothing = cache.ShowsNothing(chunk) || !cache.Load(chunk);
    if (!s->showsNothing) s->cells = cache.loaded();
    cache.Unload();
    return s;
}

std::unique_ptr<Mesh> ChunkBuilder::BuildSnapshot(const Snapshot& snapshot) {
    Staging& st = staging();
    st.count = 0;
    for (auto& list : st.quads) list.clear();
    if (snapshot.showsNothing) return nullptr;
    Faces(st, snapshot.cells, snapshot.blocks, snapshot.stamp, false);
    return ToMesh(nullptr);
}

void ChunkBuilder::Faces(Staging& st, const CellCache::Loaded& cells, const BlockSet* blocks,
                         Stamp stamp, bool onlyLight) {
    const uint16_t* packedCells = cells.OwnCells();
    PackedVertex* vertices = st.vertices.get();
    PackedLight* lights = st.lights.get();
    uint32_t* recipe = st.recipe.get();
    size_t count = 0, faceCount = 0;
    recipe[0] = stamp.own;
    recipe[1] = stamp.around;
    faceCount = RECIPE_HEADER;

    auto faceLight = [&](int i, int face, uint8_t glow) {
        // The diagonal cell shows unless both side cells are opaque.
        uint32_t four = 0;
        for (int k = 0; k < 4; ++k) {
            const faces::CornerSteps& c = faces::CORNERS[size_t(face)][size_t(k)];
            if ((cells.GetFlags(i + c.a) & CellCache::ALPHA) ||
                (cells.GetFlags(i + c.b) & CellCache::ALPHA))
                four |= 1u << k;
        }
        CornerLights(cells, i, face, four, glow, lights + count);
        recipe[faceCount++] = Recipe(i, uint32_t(face), four, glow);
    };
    auto quadList = [&](int atlas) -> std::vector<PackedQuad>& {
        if (size_t(atlas) >= st.quads.size()) {
            st.quads.resize(size_t(atlas) + 1);
            st.quads.back().reserve(QUADS_RESERVE);
        }
        return st.quads[size_t(atlas)];
    };
    auto face = [&](int i, int f, uint32_t cellWord, const std::array<uint32_t, 4>& words,
                    const Look& look) {
        if (!onlyLight) {
            const auto& uv = look.uv[size_t(f)];
            for (int k = 0; k < 4; ++k)
                vertices[count + size_t(k)] = Vertex(cellWord + words[size_t(k)], uv[size_t(k)]);
            quadList(look.atlas).push_back(PackedQuad(count));
        }
        faceLight(i, f, look.glow);
        count += 4;
    };

    for (int z = 0; z < CHUNK_SIZE; ++z)
        for (int y = 0; y < CHUNK_SIZE; ++y)
            for (uint32_t bits = cells.Candidates(y, z); bits; bits &= bits - 1) {
                int x = __builtin_ctz(bits) - 1;
                int i = CellCache::IndexOf(x, y, z);
                uint8_t flags = cells.GetFlags(i);
                const Look& look = st.LookOf(blocks, packedCells[Chunk::Index(x, y, z)]);
                uint32_t cellWord = packed::PackPosition(16 * x, 16 * y, 16 * z, 0);
                if (flags & CellCache::CUBE) {
                    // Hidden behind an opaque cube.
                    for (int f = 0; f < 6; ++f)
                        if (!(cells.GetFlags(i + faces::STEPS[size_t(f)]) & CellCache::OPAQUE_CUBE))
                            face(i, f, cellWord, faces::CUBE_WORDS[size_t(f)], look);
                } else if (flags & CellCache::FLUID) {
                    // Only toward air.
                    for (int f = 0; f < 6; ++f)
                        if (cells.GetFlags(i + faces::STEPS[size_t(f)]) & CellCache::EMPTY)
                            face(i, f, cellWord, faces::CUBE_WORDS[size_t(f)], look);
                } else if (flags & CellCache::CACTUS) {
                    // Sides always show; top and bottom hide against opaque cubes and cacti.
                    for (int f = 0; f < 6; ++f) {
                        bool capped = f == int(CubeFace::Top) || f == int(CubeFace::Bottom);
                        uint8_t near = cells.GetFlags(i + faces::STEPS[size_t(f)]);
                        if (capped && (near & (CellCache::OPAQUE_CUBE | CellCache::CACTUS)))
                            continue;
                        face(i, f, cellWord, faces::CACTUS_WORDS[size_t(f)], look);
                    }
                } else {
                    // A plant: both diagonal quads from both sides, lit flat by its cell.
                    if (!onlyLight) {
                        for (int k = 0; k < PLANT_VERTICES; ++k)
                            vertices[count + size_t(k)] =
                                Vertex(cellWord + faces::CROSS_WORDS[size_t(k)],
                                       look.uv[0][size_t(k & 3)]);
                        std::vector<PackedQuad>& list = quadList(look.atlas);
                        PackedQuad s = PackedQuad(count);
                        list.insert(list.end(),
                                    {s, s | packed::REVERSED, s + 4, (s + 4) | packed::REVERSED});
                    }
                    std::fill(lights + count, lights + count + PLANT_VERTICES,
                              PlantLight(cells, i));
                    recipe[faceCount++] = Recipe(i, PLANT, 0, 0);
                    count += PLANT_VERTICES;
                }
            }
    st.count = count;
    st.faces = faceCount;
    const CellCache::Rows rows = RowsRead(recipe + RECIPE_HEADER, faceCount - RECIPE_HEADER);
    std::copy(rows.begin(), rows.end(), recipe + RECIPE_ROWS);
    for (uint16_t packed : st.looked) st.lookOf[packed] = 0;
    st.looked.clear();
    st.looks.clear();
}

std::unique_ptr<Mesh> ChunkBuilder::BuildChunk(std::unique_ptr<Mesh> mesh, Chunk& chunk) {
    Build(chunk, false);
    return ToMesh(std::move(mesh));
}

std::unique_ptr<Mesh> ChunkBuilder::ToMesh(std::unique_ptr<Mesh> mesh) {
    const Staging& st = staging();
    if (st.count == 0) return nullptr;
    uint32_t lo[3] = {~0u, ~0u, ~0u}, hi[3] = {0, 0, 0};
    for (size_t k = 0; k < st.count; ++k) {
        uint32_t w = st.vertices[k].position;
        for (int a = 0; a < 3; ++a) {
            uint32_t v = (w >> (a * packed::POSITION_BITS)) & packed::POSITION_MASK;
            lo[a] = std::min(lo[a], v), hi[a] = std::max(hi[a], v);
        }
    }
    if (!mesh) mesh = std::make_unique<Mesh>();
    mesh->SetPacked({st.vertices.get(), st.count}, {st.lights.get(), st.count}, st.quads,
                    packed::Position(lo[0] | lo[1] << 9 | lo[2] << 18),
                    packed::Position(hi[0] | hi[1] << 9 | hi[2] << 18));
    mesh->SetLightRecipe({st.recipe.get(), st.faces});
    mesh->releaseAfterUpload = true;
    return mesh;
}

bool ChunkBuilder::BuildChunkLighting(Mesh& mesh, Chunk& chunk) {
    const std::vector<uint32_t>& recipe = mesh.lightRecipe();
    if (!mesh.isPacked() || recipe.size() < RECIPE_HEADER) return false;
    const Stamp stamp = StampOf(chunk);
    if (recipe[0] != stamp.own) return false;
    if (recipe[1] != stamp.around) {
        // A neighbour's outer layer changed: which corners show their
        // diagonal may have too. The faces are tested again (and noted anew).
        Build(chunk, true);
        const Staging& st = staging();
        if (st.count != mesh.vertexCount()) return false;
        mesh.SetPackedLights({st.lights.get(), st.count});
        mesh.SetLightRecipe({st.recipe.get(), st.faces});
        return true;
    }
    // Only the rows of cells the faces' corners read.
    CellCache::Rows rows;
    std::copy(recipe.begin() + RECIPE_ROWS, recipe.begin() + RECIPE_HEADER, rows.begin());
    Staging& st = staging();
    CellCache& cells = st.cells;
    cells.LoadLight(chunk, rows);
    PackedLight* lights = st.lights.get();
    size_t count = 0;
    for (size_t q = RECIPE_HEADER; q < recipe.size(); ++q) {
        const uint32_t word = recipe[q];
        const int i = int(word & RECIPE_CELL_MASK);
        const uint32_t face = (word >> RECIPE_FACE_SHIFT) & RECIPE_FACE_MASK;
        if (face == PLANT) {
            std::fill(lights + count, lights + count + PLANT_VERTICES,
                      PlantLight(cells.loaded(), i));
            count += PLANT_VERTICES;
            continue;
        }
        CornerLights(cells.loaded(), i, int(face), (word >> RECIPE_FOUR_SHIFT) & RECIPE_FOUR_MASK,
                     uint8_t((word >> RECIPE_GLOW_SHIFT) & RECIPE_GLOW_MASK), lights + count);
        count += 4;
    }
    if (count != mesh.vertexCount()) return false;
    mesh.SetPackedLights({lights, count});
    return true;
}
