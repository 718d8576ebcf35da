#pragma once
// The 4096 cell values of one chunk, stored as a palette of the values the
// chunk holds and one packed palette index per cell: no index at all while
// the chunk holds a single value, then 1, 2, 4, 8 or 16 bits a cell. Real
// chunks hold a handful of values, so their blocks take a few hundred bytes
// instead of 8 KiB. A read is one index word and one palette entry; a write
// re-packs when a value joins that the width cannot index, and narrows again
// once few values are left (not at once: a value that comes and goes cell by
// cell, as water does under generated ground, must not re-pack every write).
#include <cstddef>
#include <cstdint>
#include <vector>

class ChunkCells {
public:
    static constexpr int CELLS = 1 << 12;
    static constexpr int ROW = 16;  // cells DecodeRow hands out

    ChunkCells() = default;  // every cell 0
    ChunkCells(const ChunkCells& other) { *this = other; }
    ChunkCells& operator=(const ChunkCells& other);

    // Cell i in 0..CELLS-1, unchecked.
    uint16_t Get(int i) const {
        const unsigned bit = unsigned(i) * bits_;
        return palette_[(read_[bit / WORD_BITS] >> (bit % WORD_BITS)) & mask_];
    }
    void Set(int i, uint16_t value);
    // Every cell `value`, storage freed.
    void Fill(uint16_t value);

    // All cells in index order into out[0..CELLS-1].
    void Decode(uint16_t* out) const;
    // Cells first..first+ROW-1 (first a multiple of ROW) into out[0..ROW-1].
    void DecodeRow(int first, uint16_t* out) const;

    bool IsUniform() const { return bits_ == 0; }
    int bits() const { return int(bits_); }
    // Distinct values held.
    int valueCount() const { return live_; }
    // f(value) once for each distinct value held.
    template <class F>
    void ForEachValue(F&& f) const {
        for (size_t s = 0; s < palette_.size(); ++s)
            if (counts_[s] > 0) f(palette_[s]);
    }
    // Changes with every write that changes a cell (and every assignment),
    // so that what was worked out from the cells can tell it is stale.
    uint32_t version() const { return version_; }
    // The same for the cells of the chunk's outer layer, all that the
    // chunks around it read of it.
    uint32_t borderVersion() const { return borderVersion_; }
    // Bytes of this object and what it allocated.
    size_t Bytes() const;

    // The narrowest index width that tells `values` apart.
    static int WidthFor(int values);

private:
    static constexpr int WORD_BITS = 64;
    static constexpr uint64_t NO_WORDS[1] = {0};  // what a uniform chunk's index reads

    int IndexAt(int i) const {
        const unsigned bit = unsigned(i) * bits_;
        return int((read_[bit / WORD_BITS] >> (bit % WORD_BITS)) & mask_);
    }
    // A slot for a value not held yet (its count 0), widening if needed.
    int AddSlot(uint16_t value);
    // Re-packs at `width`, slots in use renumbered from 0 and free ones dropped.
    void Repack(int width);
    void SetWidth(int width);

    std::vector<uint16_t> palette_{0};
    std::vector<uint16_t> counts_{uint16_t(CELLS)};  // cells per slot; 0: slot free
    std::vector<uint64_t> words_;                    // the indices, empty when uniform
    const uint64_t* read_ = NO_WORDS;
    uint32_t bits_ = 0;
    uint32_t mask_ = 0;
    int live_ = 1;  // slots in use
    uint32_t version_ = 0;
    uint32_t borderVersion_ = 0;
};
