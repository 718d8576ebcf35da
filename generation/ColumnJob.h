#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "generation/TerrainGenerator.h"
#include "world/Map.h"

class Block;
class BlockSet;

// One chunk column generated away from the world's map, on a worker thread
// or inline: terrain with its one-cell border and the column's tree, in a
// map of its own. The main thread copies it into the world when its turn in
// the search order comes.
struct ColumnJob {
    int cx = 0, cz = 0;
    std::unique_ptr<Map> cells;
    double cpuSeconds = 0;
    std::atomic<bool> done{false};
};

// What a generating thread needs, read only: the noise and blocks of the
// world's terrain generator and the tree kinds. Everything a column gets
// follows from the world seed and the column, so columns may be generated in
// any order and on any thread.
class ColumnGenerator {
public:
    struct TreeKind {
        const Block* wood;
        const Block* leaves;
    };
    // Which tree generator a column tries and its chance roll in [0, 1].
    struct TreeDraw {
        int kind;
        float roll;
    };

    ColumnGenerator(const TerrainGenerator& terrain, std::vector<TreeKind> trees, BlockSet* blocks,
                    uint64_t worldSeed);

    // Thread-safe; fills job.cells and job.cpuSeconds, then sets job.done.
    void Generate(ColumnJob& job) const;

    static TreeDraw DrawTree(uint64_t worldSeed, int cx, int cz, int kinds);

private:
    const TerrainGenerator& terrain_;
    std::vector<TreeKind> trees_;
    BlockSet* blocks_;
    uint64_t seed_;
};
