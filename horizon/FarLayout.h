#pragma once
#include <compare>
#include <cstdint>
#include <vector>

#include "world/Vector3i.h"

// Which far tiles cover the land out to the horizon: square tiles of
// CELLS x CELLS samples in a quadtree, level L every 2 << L columns and
// 64 << L blocks wide, finer the nearer a tile lies to the edge of the real
// chunks. Tiles that may hold real columns are "cuttable": their meshes
// come in pieces of one chunk column, so the real columns can be cut out.
struct FarTileKey {
    int level = 0;
    int tx = 0, tz = 0;  // in tiles of the level
    bool cuttable = false;
    // Faces left out (bit i: CubeFace i): walls facing away from wherever
    // the camera can be while the layout lasts.
    uint8_t away = 0;
    // Past the horizon nothing shows: a tile reaching beyond it keeps only
    // the cells within `clip` blocks of (clipX, clipZ); 0 keeps every cell.
    // The centre is rounded to CLIP_STEP so the key lasts while the camera
    // moves a little.
    int clip = 0;
    int clipX = 0, clipZ = 0;
    auto operator<=>(const FarTileKey&) const = default;
};

class FarLayout {
public:
    static constexpr int CELLS = 32;       // samples across a tile
    static constexpr int COLUMN = 16;      // blocks across a chunk column
    static constexpr int MAX_LEVEL = 5;    // every 64th column, 2048 blocks a tile
    static constexpr float SPLIT = 0.15f;  // a tile splits nearer the edge than this many widths
    static constexpr int CLIP_STEP = 32;   // blocks: where a clip's centre may lie
    static int Step(int level) { return 2 << level; }
    static int Width(int level) { return CELLS * Step(level); }
    // Block x or z of a tile's first column.
    static int Origin(int level, int t) { return t * Width(level); }

    // The tiles around `centre` (a block position) out to `radius` blocks,
    // nearest first. `edge`: where real chunks end (blocks); `cutReach`:
    // tiles nearer than this may hold real columns. Tiles farther than
    // `awayMargin` from the centre along an axis leave out walls facing away
    // from it: the camera stays that near the centre while a layout lasts.
    // Tiles reaching past the horizon (with that margin) are clipped.
    static std::vector<FarTileKey> Tiles(int centreX, int centreZ, int radius, int edge,
                                         int cutReach, int awayMargin);
    // Distance from the point to the nearest point of the tile, in blocks.
    static float Distance(const FarTileKey& key, float x, float z);
    // Whether the key's clip keeps cell (i, j) of CELLS x CELLS.
    static bool Keeps(const FarTileKey& key, int i, int j);
};
