#pragma once
#include <set>
#include <utility>
#include <vector>

#include "world/Vector3i.h"

class ColumnEdits;
class ColumnMap;
class Map;
class TerrainGenerator;
struct ColumnJob;
struct LightExtent;

// Puts generated columns into the world's map and takes them out again, on
// the main thread. A column's own cells come from its generation plus the
// player's kept edits; its one-cell border goes only into columns that are
// not built, so generation never overwrites built ground. Then come the
// column's sun light and grass, and every chunk whose mesh shows a changed
// cell is marked for rebuilding.
class ColumnLoader {
public:
    ColumnLoader(Map& map, ColumnMap& columns, ColumnEdits& edits, TerrainGenerator& terrain)
        : map_(map), columns_(columns), edits_(edits), terrain_(terrain) {}

    // Copies the cells in; the column counts as built from here on.
    void CommitCells(const ColumnJob& job);
    // Sun rays, first sun light and grass of a committed column. Grass never
    // grows in an edited column: its grass is kept with its edits (KeepGrass),
    // so the column comes back the same whatever its neighbours do. `extent`,
    // if given, grows by every light cell written.
    void Light(int cx, int cz, LightExtent* extent = nullptr);
    // Records the column's grass cells as edits (before its first edit).
    void KeepGrass(int cx, int cz);
    // Creates the column's chunk renderers and marks them for building.
    void DirtyRenderers(int cx, int cz);
    // Frees the column's chunks, light, renderers and meshes. The edits stay
    // kept; the column streams back in by generation plus its edits.
    void Unload(int cx, int cz);

    // Whether the column is built and every one of its chunk meshes is made.
    bool IsMeshed(int cx, int cz) const;

    // Columns holding any cells or light: built ones and their neighbours.
    const std::set<std::pair<int, int>>& Touched() const { return touched_; }

    // Marks for rebuilding every chunk of a built column whose mesh samples
    // `pos` (its own chunk and those it borders, diagonals too).
    void DirtySampling(Vector3i pos);
    // Where DirtySampling keeps the chunks it would mark instead (a loader
    // working on a copy of the world); none: it marks them.
    void SetDirtyLog(std::vector<Vector3i>* log) { dirtyLog_ = log; }
    // The column counts as built, and it and its neighbours as touched.
    void MarkBuilt(int cx, int cz);

private:
    Map& map_;
    ColumnMap& columns_;
    ColumnEdits& edits_;
    TerrainGenerator& terrain_;
    std::set<std::pair<int, int>> touched_;
    std::vector<Vector3i> changed_;  // cells of built neighbours that changed
    std::vector<Vector3i>* dirtyLog_ = nullptr;
};
