#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/PackedVertex.h"
#include "horizon/FarLayout.h"
#include "horizon/FarPalette.h"

class SurfaceSampler;

// What a far tile is made from: each cell's sampled surface, row by row.
struct FarTileCells {
    struct Cell {
        int16_t height = 0;
        FarPalette::Entry colour;
        bool kept = false;  // within the key's clip
    };
    std::array<Cell, FarLayout::CELLS * FarLayout::CELLS> cells;
};

// A far tile's geometry in the chunk meshes' packed layout, in pieces
// ("units"): a unit's top faces, the walls between its cells and, where no
// shown unit of the tile goes on, skirts down to SKIRT_FLOOR, so the shown
// units close up whichever are left out. A cuttable tile has a unit per
// chunk column, so real columns can be left out; any other tile is one unit.
struct FarTileMesh {
    std::vector<PackedVertex> vertices;
    std::vector<PackedQuad> quads;   // unit by unit, units row by row (x fastest)
    std::vector<uint32_t> unitEnds;  // unit u's quads end at unitEnds[u]
    int unitsPerSide = 1;
    int cellsPerUnit = FarLayout::CELLS;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};  // local, as Mesh keeps them
};

// Makes far tiles from the terrain's surface. Thread-safe: it only reads
// the sampler and the palette.
class FarTileBuilder {
public:
    // Skirts reach below the lowest sea bed, out of sight under the real water.
    static constexpr int SKIRT_FLOOR = 15;

    static FarTileCells Sample(const FarTileKey& key, const SurfaceSampler& sampler,
                               const FarPalette& palette);
    // One cell (row by row, x fastest), so a tile can be sampled a little
    // at a time: a cell takes about a microsecond, some ten times that.
    static void SampleCell(const FarTileKey& key, const SurfaceSampler& sampler,
                           const FarPalette& palette, int index, FarTileCells& cells);
    // `cut`: units left out, unit by unit (empty: none).
    static FarTileMesh Build(const FarTileKey& key, const FarTileCells& cells,
                             const std::vector<bool>& cut = {});
    static FarTileMesh Build(const FarTileKey& key, const SurfaceSampler& sampler,
                             const FarPalette& palette);
    static int UnitsPerSide(const FarTileKey& key);

    // The tile object's place and scale: packed positions count sixteenths
    // of a local unit, which is two cells across and eight blocks up, so
    // a tile of 32 cells and heights to 250 fit the 9 bits of each axis.
    static glm::vec3 Position(const FarTileKey& key);
    static glm::vec3 Scale(const FarTileKey& key);
    // The column a sample stands for: (i, j) counted from the tile's corner.
    static int SampleX(const FarTileKey& key, int i);
    static int SampleZ(const FarTileKey& key, int j);
};
