#include "mesh/ChunkBuilder.h"

#include <algorithm>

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

}  // namespace

ChunkBuilder::Staging::Staging()
    : vertices(std::make_unique_for_overwrite<PackedVertex[]>(MOST_VERTICES)),
      lights(std::make_unique_for_overwrite<PackedLight[]>(MOST_VERTICES)),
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
    Faces(st, cells, cells.OwnCells(), chunk.GetMap().GetBlockSet(), onlyLight);
    cells.Unload();
}

std::unique_ptr<ChunkBuilder::Snapshot> ChunkBuilder::TakeSnapshot(const Chunk& chunk) {
    auto s = std::make_unique<Snapshot>();
    s->blocks = chunk.GetMap().GetBlockSet();
    if (s->cells.ShowsNothing(chunk) || !s->cells.Load(chunk)) s->showsNothing = true;
    return s;
}

std::unique_ptr<Mesh> ChunkBuilder::BuildSnapshot(const Snapshot& snapshot) {
    Staging& st = staging();
    st.count = 0;
    for (auto& list : st.quads) list.clear();
    if (snapshot.showsNothing) return nullptr;
    Faces(st, snapshot.cells, snapshot.cells.OwnCells(), snapshot.blocks, false);
    return ToMesh(nullptr);
}

void ChunkBuilder::Faces(Staging& st, const CellCache& cells, const uint16_t* packedCells,
                         const BlockSet* blocks, bool onlyLight) {
    PackedVertex* vertices = st.vertices.get();
    PackedLight* lights = st.lights.get();
    size_t count = 0;

    // The smooth light of a face's four corners: for each, the cell in front
    // and its neighbours toward the corner, three of them when both side
    // cells are opaque (the diagonal is hidden), else four; a light-giving
    // cube glows at least at its own level.
    auto faceLight = [&](int i, int face, uint8_t glow) {
        for (int k = 0; k < 4; ++k) {
            const faces::CornerSteps& c = faces::CORNERS[size_t(face)][size_t(k)];
            uint32_t sum = uint32_t(cells.GetLight(i + c.base)) + cells.GetLight(i + c.a) +
                           cells.GetLight(i + c.b);
            if (!(cells.GetFlags(i + c.a) & CellCache::ALPHA) &&
                !(cells.GetFlags(i + c.b) & CellCache::ALPHA))
                sum *= 4;  // three levels in 15ths: their mean in 180ths
            else
                sum = (sum + cells.GetLight(i + c.corner)) * 3;
            PackedLight l = Light(sum);
            l.block = std::max(l.block, glow);
            lights[count + size_t(k)] = l;
        }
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
                        for (int k = 0; k < 8; ++k)
                            vertices[count + size_t(k)] =
                                Vertex(cellWord + faces::CROSS_WORDS[size_t(k)],
                                       look.uv[0][size_t(k & 3)]);
                        std::vector<PackedQuad>& list = quadList(look.atlas);
                        PackedQuad s = PackedQuad(count);
                        list.insert(list.end(),
                                    {s, s | packed::REVERSED, s + 4, (s + 4) | packed::REVERSED});
                    }
                    PackedLight l = Light(uint32_t(cells.GetLight(i)) * packed::LIGHT_PER_LEVEL);
                    std::fill(lights + count, lights + count + 8, l);
                    count += 8;
                }
            }
    st.count = count;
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
    mesh->releaseAfterUpload = true;
    return mesh;
}

bool ChunkBuilder::BuildChunkLighting(Mesh& mesh, Chunk& chunk) {
    Build(chunk, true);
    const Staging& st = staging();
    if (!mesh.isPacked() || st.count != mesh.vertexCount()) return false;
    mesh.SetPackedLights({st.lights.get(), st.count});
    return true;
}
