#pragma once
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "generation/ColumnJob.h"
#include "world/ColumnEdits.h"
#include "world/ColumnMap.h"
#include "world/Map.h"

class ColumnLoader;
class TerrainGenerator;

// A run of generated columns committed away from the world, so that the main
// thread only copies finished data in. Taken on the main thread, the batch
// copies the columns around its columns (cells, both light stores, sun rays,
// which are built, the player's edits); a worker then commits each column in
// turn into the copy as the world would (cells, sun rays, first light,
// grass) and notes what changed; the main thread copies that back and marks
// the chunks whose meshes show it. A light pass reads only cells within two
// steps of those it writes, so while every column's writes stay two cells
// inside its 3x3 neighbourhood the copy behaves as the world; a batch that
// goes further is not exact and the caller commits its columns in place.
// Nothing else may change the copied columns from the copy until Land.
class ColumnBatch {
public:
    // Main thread: copies the neighbourhood of `jobs` (generated, in commit order).
    ColumnBatch(std::vector<std::shared_ptr<ColumnJob>> jobs, const Map& world,
                const ColumnMap& columns, const ColumnEdits& edits);

    // Worker: commits the columns into the copy; sets done (release).
    void Run(const TerrainGenerator& terrain);

    // Main thread, after done (acquire): whether the copy behaved as the
    // world; if so, copies the changes into `world` and marks them through
    // `loader`, the world's, and its columns count as built.
    bool Exact() const { return exact_; }
    void Land(Map& world, ColumnLoader& loader);

    const std::vector<std::shared_ptr<ColumnJob>>& Jobs() const { return jobs_; }
    // Whether the batch copied column (cx, cz): a change there must wait for Land.
    bool Covers(int cx, int cz) const;
    double CommitCpuSeconds() const { return commitCpu_; }
    double LightingCpuSeconds() const { return lightingCpu_; }

    std::atomic<bool> done{false};

private:
    using Column = std::pair<int, int>;
    struct LightBefore {
        Vector3i pos;
        bool sun;
        std::unique_ptr<Chunk3D<uint8_t>> cell;  // nullptr: there was none
    };
    struct RayBefore {
        Column column;
        std::unique_ptr<Chunk2D<int16_t>> cell;
    };
    struct RayChange {
        int x, z, before, now;
    };

    bool InBatch(Column c) const;
    void KeepBefore();
    void NoteChanges();

    std::vector<std::shared_ptr<ColumnJob>> jobs_;
    std::vector<Column> region_;  // the batch's columns and their neighbours
    std::unique_ptr<Map> copy_ = std::make_unique<Map>();
    ColumnMap columns_;
    ColumnEdits edits_;
    bool exact_ = true;
    double commitCpu_ = 0, lightingCpu_ = 0;

    // What the copy held before, then what changed in it.
    std::vector<std::pair<Vector3i, uint32_t>> cellVersions_;
    std::vector<LightBefore> lightBefore_;
    std::vector<RayBefore> rayBefore_;
    std::vector<Vector3i> changedCells_;            // chunks to copy back
    std::vector<std::pair<Vector3i, bool>> light_;  // light cells to copy back (sun?)
    std::vector<Vector3i> lightChanged_;            // lit cells that changed beside the batch
    std::vector<Column> newRays_;                   // ray cells made
    std::vector<Column> rays_;                      // ray cells to copy back
    std::vector<RayChange> rayChanges_;             // sun heights that moved
    std::vector<Vector3i> dirty_;                   // the loader's DirtySampling calls
};
