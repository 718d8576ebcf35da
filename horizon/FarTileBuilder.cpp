/*
 * Turns a far tile's key into packed geometry in two stages. Sampling fills a grid with one
 * surface height and colour per cell; Build then goes over the grid unit by unit and merges equal
 * neighbours into large faces: tops first, then walls between cells, then skirts at open borders.
 * Each face goes through a Writer, which packs the corners, drops the directions the key marks as
 * away and gathers the bounds. Position and Scale give the transform that takes the packed result
 * back to world blocks, so they must change together with the packing constants.
 */
#include "horizon/FarTileBuilder.h"

#include <algorithm>
#include <array>
#include <optional>

#include "horizon/FarPalette.h"
#include "horizon/SurfaceSampler.h"
#include "mesh/FaceTables.h"

namespace {
constexpr int N = FarLayout::CELLS;
constexpr int X_SIXTEENTHS = 8;  // a cell is half a local unit across
constexpr int Y_SIXTEENTHS = 2;  // a block is an eighth of a local unit up
// Sixteen over the two constants above, so that Scale undoes the packing: 8 cells pack to 64
// sixteenths, which is 4 local units, and at 2 * step each that is 8 steps in the world.
constexpr float LOCAL_X = 2.0f, LOCAL_Y = 8.0f;

int PackX(int k) { return k * X_SIXTEENTHS + packed::POSITION_BIAS; }
// The plane on top of cell height h (h + 0.5 in the world).
int PackTop(int h) { return h * Y_SIXTEENTHS + 1 + packed::POSITION_BIAS; }

using Cell = FarTileCells::Cell;

// Appends faces to a mesh it does not own and widens the bounds as it goes; Finish has to come
// after the last face.
class Writer {
public:
    Writer(FarTileMesh& out, uint8_t away) : out_(out), away_(away) {}
    // A face of CubeFace `face` over the box [lo, hi] in packed units (flat
    // along the face's normal), in texel `texel`.
    void Face(CubeFace face, glm::ivec3 lo, glm::ivec3 hi, int texel) {
        // Bit n of the mask stands for the CubeFace of value n. A dropped face adds neither
        // vertices nor bounds, and the unit ends stay right because they are read from the quad
        // list itself.
        if ((away_ >> int(face)) & 1) return;
        const auto [u, v] = FarPalette::Uv(texel);
        // A quad is stored as the index of its first corner, so this is read before the corners
        // are pushed, and they must follow one another.
        const PackedQuad first = PackedQuad(out_.vertices.size());
        for (const faces::Corner& c : faces::CUBE[size_t(face)]) {
            // The sign of each table corner picks the low or high end per axis. Along the normal
            // both ends are equal, so either pick lands on the plane.
            const glm::ivec3 p(c.x < 0 ? lo.x : hi.x, c.y < 0 ? lo.y : hi.y, c.z < 0 ? lo.z : hi.z);
            out_.vertices.push_back({packed::PackPosition(p.x, p.y, p.z, int(face)), u, v});
            lo_ = glm::min(lo_, p);
            hi_ = glm::max(hi_, p);
        }
        out_.quads.push_back(first);
    }
    void Finish() {
        // Without a vertex lo_ and hi_ still hold their inverted start values, so the zero bounds
        // set by Build are kept.
        if (out_.vertices.empty()) return;
        auto local = [](glm::ivec3 p) {
            return glm::vec3(p - glm::ivec3(packed::POSITION_BIAS)) * packed::POSITION_STEP;
        };
        out_.boundsMin = local(lo_);
        out_.boundsMax = local(hi_);
    }

private:
    FarTileMesh& out_;
    uint8_t away_;
    // Inverted on purpose: the first corner replaces both.
    glm::ivec3 lo_{1 << 20}, hi_{-(1 << 20)};
};

// Both texels count, so tops of the same colour whose sides differ stay separate faces.
bool operator==(FarPalette::Entry a, FarPalette::Entry b) {
    return a.top == b.top && a.side == b.side;
}

}  // namespace

int FarTileBuilder::SampleX(const FarTileKey& key, int i) {
    const int s = FarLayout::Step(key.level);
    // Half a step in, so a cell is judged by its middle column: with a step of 4, cell 3 spans
    // offsets 12 to 15 and samples 14.
    return FarLayout::Origin(key.level, key.tx) + i * s + s / 2;
}

int FarTileBuilder::SampleZ(const FarTileKey& key, int j) {
    const int s = FarLayout::Step(key.level);
    return FarLayout::Origin(key.level, key.tz) + j * s + s / 2;
}

glm::vec3 FarTileBuilder::Position(const FarTileKey& key) {
    // Cell edges lie half a block before the first column of each cell.
    return {float(FarLayout::Origin(key.level, key.tx)) - 0.5f, 0.0f,
            float(FarLayout::Origin(key.level, key.tz)) - 0.5f};
}

// Only x and z grow with the level; heights keep the same scale at every step.
glm::vec3 FarTileBuilder::Scale(const FarTileKey& key) {
    const float s = float(FarLayout::Step(key.level));
    return {LOCAL_X * s, LOCAL_Y, LOCAL_X * s};
}

int FarTileBuilder::UnitsPerSide(const FarTileKey& key) {
    // The inner division is the number of cells across one chunk column. It is held to at least 1,
    // since a step wider than a column would make it zero and then divide by it.
    return key.cuttable ? N / std::max(1, FarLayout::COLUMN / FarLayout::Step(key.level)) : 1;
}

FarTileCells FarTileBuilder::Sample(const FarTileKey& key, const SurfaceSampler& sampler,
                                    const FarPalette& palette) {
    FarTileCells out;
    for (int index = 0; index < N * N; ++index) SampleCell(key, sampler, palette, index, out);
    return out;
}

// Touches only its own cell, so cells may be sampled in any order and over several calls.
void FarTileBuilder::SampleCell(const FarTileKey& key, const SurfaceSampler& sampler,
                                const FarPalette& palette, int index, FarTileCells& cells) {
    const int i = index % N, j = index / N;
    // A clipped cell is left as it was, so the grid must start out default, with kept false. Build
    // then gives it no top, wall or skirt.
    if (!FarLayout::Keeps(key, i, j)) return;
    const SurfaceSampler::Surface s = sampler.At(SampleX(key, i), SampleZ(key, j));
    cells.cells[size_t(index)] = {int16_t(s.height), palette.Of(s.top), true};
}

FarTileMesh FarTileBuilder::Build(const FarTileKey& key, const SurfaceSampler& sampler,
                                  const FarPalette& palette) {
    return Build(key, Sample(key, sampler, palette));
}

// The cut list must be empty or hold one flag per unit, row by row.
FarTileMesh FarTileBuilder::Build(const FarTileKey& key, const FarTileCells& cells,
                                  const std::vector<bool>& cut) {
    // Written into this thread's scratch lists, which keep their size from
    // tile to tile, and handed out at their exact sizes.
    thread_local FarTileMesh scratch;
    FarTileMesh& out = scratch;
    out.vertices.clear();
    out.quads.clear();
    out.unitEnds.clear();
    // Finish leaves the bounds alone for an empty mesh, so the last tile's must not linger here.
    out.boundsMin = out.boundsMax = glm::vec3(0.0f);
    auto at = [&](int i, int j) -> const Cell& { return cells.cells[size_t(j * N + i)]; };

    out.unitsPerSide = UnitsPerSide(key);
    const int u = N / out.unitsPerSide;
    out.cellsPerUnit = u;
    const int units = out.unitsPerSide;
    // Units beyond the tile count as not shown, which is what puts skirts on its outer border. The
    // range test also guards the index into the cut list.
    auto shown = [&](int ux, int uz) {
        return ux >= 0 && uz >= 0 && ux < units && uz < units &&
               (cut.empty() || !cut[size_t(uz * units + ux)]);
    };
    const int floorY = PackTop(SKIRT_FLOOR);
    Writer w(out, key.away);
    std::array<bool, N * N> used{};
    for (int uz = 0; uz < units; ++uz)
        for (int ux = 0; ux < units; ++ux) {
            if (!shown(ux, uz)) {
                // A left-out unit still gets an end, equal to the one before, so unitEnds stays
                // indexed by unit number.
                out.unitEnds.push_back(uint32_t(out.quads.size()));
                continue;
            }
            const int i0 = ux * u, j0 = uz * u, i1 = i0 + u, j1 = j0 + u;
            // Tops: rectangles of equal height and colour.
            for (int j = j0; j < j1; ++j)
                for (int i = i0; i < i1; ++i) {
                    const Cell& c = at(i, j);
                    if (used[size_t(j * N + i)] || !c.kept) continue;
                    auto same = [&](int a, int b) {
                        return !used[size_t(b * N + a)] && at(a, b).kept &&
                               at(a, b).height == c.height && at(a, b).colour == c.colour;
                    };
                    // Widen along x first, then add rows as long as the full width matches. A row
                    // of three equal cells above a row of two becomes a 3 by 1 face and a 2 by 1
                    // face.
                    int ie = i + 1;
                    while (ie < i1 && same(ie, j)) ++ie;
                    int je = j + 1;
                    while (je < j1) {
                        bool row = true;
                        for (int a = i; a < ie && row; ++a) row = same(a, je);
                        if (!row) break;
                        ++je;
                    }
                    for (int b = j; b < je; ++b)
                        for (int a = i; a < ie; ++a) used[size_t(b * N + a)] = true;
                    const int y = PackTop(c.height);
                    w.Face(CubeFace::Top, {PackX(i), y, PackX(j)}, {PackX(ie), y, PackX(je)},
                           c.colour.top);
                }
            // Walls inside the unit, on the higher cell's side colour; runs
            // of equal walls along a cell edge as one face. Where the next
            // unit up x or z is shown too, the walls between the two stand
            // in for both skirts (this unit's: the one below leaves them out).
            struct Wall {
                CubeFace face;
                // Cell heights, packed only when the face is written.
                int low, high, texel;
                // Walls with the same top join: the lower one reaches down
                // behind the lower cell, where nothing can see it.
                bool Joins(const Wall& o) const {
                    return face == o.face && high == o.high && texel == o.texel;
                }
            };
            // The face looks from the higher cell towards the lower one: `up` when the first cell
            // is higher, `down` when the second is. Equal heights need no wall.
            auto wall = [&](const Cell& a, const Cell& b, CubeFace up, CubeFace down) {
                if (a.height == b.height || !a.kept || !b.kept) return std::optional<Wall>();
                return a.height > b.height
                           ? std::optional<Wall>({up, b.height, a.height, a.colour.side})
                           : std::optional<Wall>({down, a.height, b.height, b.colour.side});
            };
            const bool nextX = shown(ux + 1, uz), nextZ = shown(ux, uz + 1);
            auto walls = [&](bool alongZ) {
                const int lines0 = alongZ ? i0 : j0;
                // One line more when the next unit is shown. For cells 8 to 15 the pairs end at 14
                // and 15, or at 15 and 16 with the neighbour; shown() is false past the tile, so
                // the extra cell exists.
                const int lines1 = (alongZ ? i1 : j1) + int(alongZ ? nextX : nextZ);
                const int run0 = alongZ ? j0 : i0, run1 = alongZ ? j1 : i1;
                for (int l = lines0; l + 1 < lines1; ++l) {
                    auto at2 = [&](int r, int d) -> const Cell& {
                        return alongZ ? at(l + d, r) : at(r, l + d);
                    };
                    auto wallAt = [&](int r) {
                        return alongZ ? wall(at2(r, 0), at2(r, 1), CubeFace::Right, CubeFace::Left)
                                      : wall(at2(r, 0), at2(r, 1), CubeFace::Front, CubeFace::Back);
                    };
                    for (int r = run0; r < run1;) {
                        std::optional<Wall> w0 = wallAt(r);
                        int e = r + 1;
                        for (; e < run1; ++e) {
                            const std::optional<Wall> next = wallAt(e);
                            // Gaps join up too, so a stretch without walls is passed in one go.
                            if (!w0 && !next) continue;
                            if (!w0 || !next || !w0->Joins(*next)) break;
                            // Cells of height 20 beside cells of 17, 15 and 18 give one wall from
                            // 15 to 20.
                            w0->low = std::min(w0->low, next->low);
                        }
                        if (w0) {
                            const int plane = PackX(l + 1);
                            if (alongZ)
                                w.Face(w0->face, {plane, PackTop(w0->low), PackX(r)},
                                       {plane, PackTop(w0->high), PackX(e)}, w0->texel);
                            else
                                w.Face(w0->face, {PackX(r), PackTop(w0->low), plane},
                                       {PackX(e), PackTop(w0->high), plane}, w0->texel);
                        }
                        r = e;
                    }
                }
            };
            walls(true);
            walls(false);
            // Skirts where no shown unit of the tile goes on, runs of equal
            // cells as one face.
            auto skirts = [&](CubeFace face, bool alongX, int fixed, int plane) {
                const int begin = alongX ? i0 : j0, end = alongX ? i1 : j1;
                for (int a = begin; a < end;) {
                    const Cell& c = alongX ? at(a, fixed) : at(fixed, a);
                    int b = a + 1;
                    while (b < end) {
                        const Cell& d = alongX ? at(b, fixed) : at(fixed, b);
                        if (d.kept != c.kept || d.height != c.height || !(d.colour == c.colour))
                            break;
                        ++b;
                    }
                    // Clipped cells form runs as well, which are skipped whole.
                    if (!c.kept) {
                        a = b;
                        continue;
                    }
                    const int top = PackTop(c.height);
                    if (alongX)
                        w.Face(face, {PackX(a), floorY, plane}, {PackX(b), top, plane},
                               c.colour.side);
                    else
                        w.Face(face, {plane, floorY, PackX(a)}, {plane, top, PackX(b)},
                               c.colour.side);
                    a = b;
                }
            };
            // These tests mirror the extra wall line above: a shared border gets walls from the
            // lower unit or skirts, not both. A unit's quads therefore depend on its neighbours,
            // and changing the cut takes a new Build, not just dropping a range of quads.
            if (!shown(ux, uz - 1)) skirts(CubeFace::Back, true, j0, PackX(j0));
            if (!nextZ) skirts(CubeFace::Front, true, j1 - 1, PackX(j1));
            if (!shown(ux - 1, uz)) skirts(CubeFace::Left, false, i0, PackX(i0));
            if (!nextX) skirts(CubeFace::Right, false, i1 - 1, PackX(i1));
            out.unitEnds.push_back(uint32_t(out.quads.size()));
        }
    w.Finish();
    // Moving instead would take the scratch lists' memory away, and the next tile would have to
    // grow them again.
    return FarTileMesh(out);  // a copy's lists are allocated at their exact sizes
}
