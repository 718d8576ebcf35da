/*
 * Generates a column's terrain and tree into a map owned by its job. Generate builds the terrain
 * first, then uses DrawTree to pick a tree kind and a roll from the seed and column. The generator
 * changes none of its own members, so results do not depend on the order of jobs.
 */
#include "generation/ColumnJob.h"

#include "generation/TreeGenerator.h"
#include "services/CpuClock.h"

namespace {
// SplitMix64: a good 64-bit mix of the seed and the column.
uint64_t Mix(uint64_t v) {
    v += 0x9e3779b97f4a7c15ull;
    v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9ull;
    v = (v ^ (v >> 27)) * 0x94d049bb133111ebull;
    return v ^ (v >> 31);
}
constexpr uint64_t ROLL_BITS = 24;
}  // namespace

ColumnGenerator::ColumnGenerator(const TerrainGenerator& terrain, std::vector<TreeKind> trees,
                                 BlockSet* blocks, uint64_t worldSeed)
    : terrain_(terrain), trees_(std::move(trees)), blocks_(blocks), seed_(worldSeed) {}

// The casts to uint32_t keep a negative cz from spilling its sign bits into the half that holds
// cx. Kind uses the high 32 bits and roll the low 24, so they share none: a high half of 7 with 3
// kinds gives kind 1.
ColumnGenerator::TreeDraw ColumnGenerator::DrawTree(uint64_t worldSeed, int cx, int cz, int kinds) {
    const uint64_t column = uint64_t(uint32_t(cx)) << 32 | uint32_t(cz);
    const uint64_t bits = Mix(worldSeed ^ Mix(column));
    const int kind = kinds > 0 ? int((bits >> 32) % uint64_t(kinds)) : 0;
    // 24 bits over 2^24 - 1 reaches both 0 and 1, like the shared generator.
    const float roll =
        float(double(bits & ((1u << ROLL_BITS) - 1)) / double((1u << ROLL_BITS) - 1));
    return {kind, roll};
}

void ColumnGenerator::Generate(ColumnJob& job) const {
    const double start = ThreadCpuSeconds();
    job.cells = std::make_unique<Map>();
    job.cells->SetBlockSet(blocks_);
    TerrainGenerator terrain(terrain_, *job.cells);
    terrain.GenerateColumn(job.cx, job.cz);
    if (!trees_.empty()) {
        const TreeDraw draw = DrawTree(seed_, job.cx, job.cz, int(trees_.size()));
        const TreeKind& kind = trees_[size_t(draw.kind)];
        TreeGenerator tree(*job.cells, kind.wood, kind.leaves);
        const int x = ChunkOrigin(job.cx) + CHUNK_SIZE / 2,
                  z = ChunkOrigin(job.cz) + CHUNK_SIZE / 2;
        // The tree starts one cell above the highest block, so the terrain must already be there.
        tree.Generate(x, job.cells->GetMaxY(x, z) + 1, z, draw.roll);
    }
    job.cpuSeconds = ThreadCpuSeconds() - start;
    job.done.store(true, std::memory_order_release);
}
