// The palette cell store against a plain array of cells: seeded random edit
// sequences take a chunk from one value to many (every index width) and back
// to one, and after each step every read agrees with the array.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "world/ChunkCells.h"

namespace {

using Cells = std::array<uint16_t, ChunkCells::CELLS>;

// The first cell that differs, by every way of reading; "" when all agree.
std::string Differences(const ChunkCells& cells, const Cells& plain) {
    Cells decoded{};
    cells.Decode(decoded.data());
    std::array<uint16_t, ChunkCells::ROW> row{};
    for (int i = 0; i < ChunkCells::CELLS; ++i) {
        if (i % ChunkCells::ROW == 0) cells.DecodeRow(i, row.data());
        const uint16_t want = plain[size_t(i)];
        if (cells.Get(i) != want || decoded[size_t(i)] != want ||
            row[size_t(i % ChunkCells::ROW)] != want)
            return "cell " + std::to_string(i) + ": get " + std::to_string(cells.Get(i)) +
                   ", decoded " + std::to_string(decoded[size_t(i)]) + ", row " +
                   std::to_string(row[size_t(i % ChunkCells::ROW)]) + ", want " +
                   std::to_string(want);
    }
    std::set<uint16_t> held, want(plain.begin(), plain.end());
    cells.ForEachValue([&](uint16_t v) { EXPECT_TRUE(held.insert(v).second) << "twice: " << v; });
    if (held != want) return "values held differ from the cells' values";
    const int n = int(want.size());
    if (cells.valueCount() != n) return "value count " + std::to_string(cells.valueCount());
    // Wide enough for the values, and never more than twice as wide as needed.
    if (cells.IsUniform() != (n == 1) || cells.bits() < ChunkCells::WidthFor(n) ||
        cells.bits() > ChunkCells::WidthFor(2 * n))
        return std::to_string(cells.bits()) + " bits for " + std::to_string(n) + " values";
    return "";
}

struct Store {
    ChunkCells cells;
    Cells plain{};
    void Set(int i, uint16_t v) {
        cells.Set(i, v);
        plain[size_t(i)] = v;
    }
};

int Pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rng); }

}  // namespace

TEST(ChunkCells, RandomEditsFromUniformToMixedAndBackAgreeWithAPlainArray) {
    // How many distinct values the mixed phase draws from: each index width,
    // and both sides of every width's limit.
    const int POOLS[] = {2, 3, 4, 5, 16, 17, 256, 257, 700};
    constexpr int EDITS = 3000, CHECK_EVERY = 97;
    for (int pool : POOLS)
        for (unsigned seed = 1; seed <= 2; ++seed) {
            SCOPED_TRACE("pool " + std::to_string(pool) + ", seed " + std::to_string(seed));
            std::mt19937 rng(seed * 1000 + unsigned(pool));
            Store s;
            ASSERT_EQ(Differences(s.cells, s.plain), "");
            std::vector<uint16_t> values(static_cast<size_t>(pool));
            for (auto& v : values) v = uint16_t(Pick(rng, 0, 0xFFFF));
            // Mixed: random cells, runs of one value among them, as terrain has.
            for (int e = 0; e < EDITS; ++e) {
                const uint16_t v = values[size_t(Pick(rng, 0, pool - 1))];
                const int first = Pick(rng, 0, ChunkCells::CELLS - 1);
                const int run = Pick(rng, 0, 3) == 0 ? Pick(rng, 1, 40) : 1;
                for (int i = first; i < std::min(first + run, ChunkCells::CELLS); ++i) s.Set(i, v);
                ASSERT_EQ(s.cells.Get(first), v);
                if (e % CHECK_EVERY == 0) {
                    ASSERT_EQ(Differences(s.cells, s.plain), "") << e;
                }
            }
            ASSERT_EQ(Differences(s.cells, s.plain), "");
            // Values removed: every cell outside a shrinking set of values
            // is rewritten into it, so the palette narrows step by step.
            for (int keep : {pool / 2, 5, 3, 2}) {
                if (keep < 1 || keep >= pool) continue;
                SCOPED_TRACE("keep " + std::to_string(keep));
                std::vector<uint16_t> kept(values.begin(), values.begin() + keep);
                std::vector<int> order(ChunkCells::CELLS);
                for (int i = 0; i < ChunkCells::CELLS; ++i) order[size_t(i)] = i;
                std::shuffle(order.begin(), order.end(), rng);
                int done = 0;
                for (int i : order) {
                    if (std::find(kept.begin(), kept.end(), s.plain[size_t(i)]) != kept.end())
                        continue;
                    s.Set(i, kept[size_t(Pick(rng, 0, keep - 1))]);
                    if (++done % CHECK_EVERY == 0) {
                        ASSERT_EQ(Differences(s.cells, s.plain), "");
                    }
                }
                ASSERT_EQ(Differences(s.cells, s.plain), "");
            }
            // Back to one value, cell by cell in random order.
            const uint16_t last = values[size_t(Pick(rng, 0, pool - 1))];
            std::vector<int> order(ChunkCells::CELLS);
            for (int i = 0; i < ChunkCells::CELLS; ++i) order[size_t(i)] = i;
            std::shuffle(order.begin(), order.end(), rng);
            for (size_t k = 0; k < order.size(); ++k) {
                s.Set(order[k], last);
                if (k % CHECK_EVERY == 0) {
                    ASSERT_EQ(Differences(s.cells, s.plain), "");
                }
            }
            ASSERT_EQ(Differences(s.cells, s.plain), "");
            EXPECT_TRUE(s.cells.IsUniform());
            EXPECT_EQ(s.cells.Bytes(), ChunkCells().Bytes());
        }
}

TEST(ChunkCells, FillAndCopiesAreWholeAndIndependent) {
    std::mt19937 rng(5);
    for (int values : {1, 2, 9, 300}) {
        SCOPED_TRACE(std::to_string(values) + " values");
        Store a;
        for (int i = 0; i < ChunkCells::CELLS; ++i) a.Set(i, uint16_t(Pick(rng, 0, values - 1)));
        Store b;
        b.Set(7, 3);
        b.cells = a.cells;
        b.plain = a.plain;
        ASSERT_EQ(Differences(b.cells, b.plain), "");
        const ChunkCells copied(a.cells);
        const Cells original = a.plain;
        ASSERT_EQ(Differences(copied, original), "");
        // Edits of the copy leave the original alone, and the other way round.
        b.Set(0, 4000);
        b.Set(4095, 4001);
        ASSERT_EQ(Differences(a.cells, a.plain), "");
        a.cells = a.cells;  // self-assignment keeps everything
        ASSERT_EQ(Differences(a.cells, a.plain), "");
        a.cells.Fill(12);
        a.plain.fill(12);
        ASSERT_EQ(Differences(a.cells, a.plain), "");
        ASSERT_EQ(Differences(b.cells, b.plain), "");
        ASSERT_EQ(Differences(copied, original), "");
    }
}

TEST(ChunkCells, AValueThatComesAndGoesCellByCellKeepsTheWidth) {
    // Generation writes water into a cell and then a block over it, cell
    // after cell: narrowing on every such write would re-pack the chunk each time.
    ChunkCells cells;
    for (int i = 0; i < ChunkCells::CELLS / 2; ++i) cells.Set(i, 1);
    ASSERT_EQ(cells.bits(), 1);
    for (int i = ChunkCells::CELLS / 2; i < ChunkCells::CELLS - 1; ++i) {
        cells.Set(i, 2);  // water
        cells.Set(i, 1);  // then the block
        ASSERT_EQ(cells.bits(), 2) << i;
    }
    cells.Set(ChunkCells::CELLS - 1, 1);
    EXPECT_TRUE(cells.IsUniform());
}
