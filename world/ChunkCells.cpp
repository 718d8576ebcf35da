/*
 * Turns cell values into packed palette indices and back. Set finds or makes a palette slot,
 * overwrites one index and moves one cell between the slot counts; a change in the number of live
 * values can then lead to Repack or Fill. Repack decodes through a table of new slot numbers
 * instead of values, so it shares DecodeAll with Decode. read_, bits_ and mask_ must agree with
 * words_, so code that replaces words_ sets them afterwards.
 */
#include "world/ChunkCells.h"

#include <algorithm>
#include <cstring>

namespace {

// Each nonzero width divides 64, so no index straddles two words; WidthFor relies on the ascending
// order.
constexpr int WIDTHS[] = {0, 1, 2, 4, 8, 16};

constexpr int Capacity(int width) { return 1 << width; }

// Whether cell i (x fastest, then y, then z, ROW a side) is on the outer layer.
constexpr bool OnBorder(int i) {
    constexpr unsigned SIDE = ChunkCells::ROW, LAST = SIDE - 1;
    const unsigned x = unsigned(i) % SIDE, y = unsigned(i) / SIDE % SIDE,
                   z = unsigned(i) / (SIDE * SIDE);
    return x == 0 || x == LAST || y == 0 || y == LAST || z == 0 || z == LAST;
}

// Cells of `width` bits from `words` into out[0..n-1], starting at cell `first`.
template <int width>
void Unpack(const uint64_t* words, const uint16_t* palette, int first, int n, uint16_t* out) {
    if constexpr (width == 0) {
        std::fill(out, out + n, palette[0]);
    } else {
        constexpr int PER_WORD = 64 / width;
        constexpr uint64_t MASK = (uint64_t(1) << width) - 1;
        // At width 8, first 10 starts in word 1 shifted down by 16 bits, with 6 cells left there.
        const uint64_t* w = words + first / PER_WORD;
        uint64_t word = *w >> (first % PER_WORD * width);
        int left = PER_WORD - first % PER_WORD;  // cells still in `word`
        for (int k = 0; k < n; ++k) {
            if (left == 0) word = *++w, left = PER_WORD;
            out[k] = palette[word & MASK];
            word >>= width;
            --left;
        }
    }
}

void UnpackAny(int width, const uint64_t* words, const uint16_t* palette, int first, int n,
               uint16_t* out) {
    switch (width) {
        case 0:
            return Unpack<0>(words, palette, first, n, out);
        case 1:
            return Unpack<1>(words, palette, first, n, out);
        case 2:
            return Unpack<2>(words, palette, first, n, out);
        case 4:
            return Unpack<4>(words, palette, first, n, out);
        case 8:
            return Unpack<8>(words, palette, first, n, out);
        default:
            return Unpack<16>(words, palette, first, n, out);
    }
}

// Whole words at widths 1, 2 and 4: `unit` index bits at a time through a
// table of what those cells decode to, built from the palette first.
template <int width, int unit, class Cells>
void UnpackByTable(const uint64_t* words, const uint16_t* palette, size_t paletteSize,
                   uint16_t* out) {
    // At width 2 a unit is 8 bits, or four cells: unit 27 (binary 00011011) holds indices 3, 2, 1,
    // 0, lowest bits first, and its table entry is those four palette values ready to copy.
    constexpr int PER_UNIT = unit / width, UNITS = 1 << unit, PER_WORD = 64 / unit;
    constexpr uint64_t INDEX_MASK = (1u << width) - 1, UNIT_MASK = UNITS - 1;
    static_assert(sizeof(Cells) == PER_UNIT * sizeof(uint16_t));
    Cells table[UNITS];
    for (int u = 0; u < UNITS; ++u) {
        uint16_t cells[PER_UNIT];
        // Indices past the palette are in no cell; reading them would run off its end.
        for (int k = 0; k < PER_UNIT; ++k) {
            const size_t index = (u >> (k * width)) & INDEX_MASK;
            cells[k] = index < paletteSize ? palette[index] : 0;
        }
        std::memcpy(&table[u], cells, sizeof cells);
    }
    constexpr int WORDS = ChunkCells::CELLS * width / 64;
    for (int w = 0; w < WORDS; ++w) {
        const uint64_t word = words[w];
        for (int k = 0; k < PER_WORD; ++k, out += PER_UNIT)
            std::memcpy(out, &table[(word >> (k * unit)) & UNIT_MASK], sizeof(Cells));
    }
}

// One row: at widths up to 4 it lies in a single word.
template <int width>
void UnpackRow(const uint64_t* words, const uint16_t* palette, int first, uint16_t* out) {
    constexpr int ROW = ChunkCells::ROW;
    if constexpr (width == 0) {
        std::fill(out, out + ROW, palette[0]);
    } else {
        constexpr int PER_WORD = 64 / width;
        constexpr uint64_t MASK = (uint64_t(1) << width) - 1;
        if constexpr (PER_WORD >= ROW) {
            // The row cannot run into the next word because first is a multiple of ROW: at width
            // 2, first 48 is word 1 shifted by 32.
            const uint64_t word = words[first / PER_WORD] >> (first % PER_WORD * width);
            for (int k = 0; k < ROW; ++k) out[k] = palette[(word >> (k * width)) & MASK];
        } else {
            for (int k = 0; k < ROW; ++k) {
                // A row spans several words here, so each cell finds its own: at width 8, first 16
                // and k 9 give bit 200, which is word 3, shift 8.
                const unsigned bit = unsigned(first + k) * width;
                out[k] = palette[(words[bit / 64] >> (bit % 64)) & MASK];
            }
        }
    }
}

// Every cell through `palette` (the cells' values, or new slot numbers).
void DecodeAll(int width, const uint64_t* words, const uint16_t* palette, size_t paletteSize,
               uint16_t* out) {
    // Meshing decodes every chunk it builds: the narrow widths go by table.
    switch (width) {
        case 1:
            return UnpackByTable<1, 4, uint64_t>(words, palette, paletteSize, out);
        case 2:
            return UnpackByTable<2, 8, uint64_t>(words, palette, paletteSize, out);
        case 4:
            return UnpackByTable<4, 8, uint32_t>(words, palette, paletteSize, out);
        default:
            return UnpackAny(width, words, palette, 0, ChunkCells::CELLS, out);
    }
}

// Cell k of a word goes to bit k * width, the layout Get reads. An index of 1 << width or more
// would spill into its neighbour's bits.
template <int width>
void Pack(const uint16_t* indices, uint64_t* words) {
    constexpr int PER_WORD = 64 / width;
    for (int w = 0; w < ChunkCells::CELLS / PER_WORD; ++w, indices += PER_WORD) {
        uint64_t word = 0;
        for (int k = 0; k < PER_WORD; ++k) word |= uint64_t(indices[k]) << (k * width);
        words[w] = word;
    }
}

}  // namespace

int ChunkCells::WidthFor(int values) {
    for (int width : WIDTHS)
        if (values <= Capacity(width)) return width;
    return WIDTHS[std::size(WIDTHS) - 1];
}

ChunkCells& ChunkCells::operator=(const ChunkCells& other) {
    if (this == &other) return *this;
    palette_ = other.palette_;
    counts_ = other.counts_;
    words_ = other.words_;
    // Copying read_ would leave it pointing into the other object's words.
    read_ = words_.empty() ? NO_WORDS : words_.data();
    bits_ = other.bits_;
    mask_ = other.mask_;
    live_ = other.live_;
    // The object's own versions advance instead of being copied: the other's number could equal
    // one noted here earlier and hide the change.
    ++version_, ++borderVersion_;
    return *this;
}

// Call this once words_ has its final buffer, since read_ is taken from it. Width 0 gives mask 0,
// so every read lands on palette slot 0.
void ChunkCells::SetWidth(int width) {
    bits_ = uint32_t(width);
    mask_ = uint32_t(Capacity(width) - 1);
    read_ = words_.empty() ? NO_WORDS : words_.data();
}

void ChunkCells::Fill(uint16_t value) {
    // Swapped, not assigned: assigning would keep the old capacity.
    std::vector<uint16_t>{value}.swap(palette_);
    std::vector<uint16_t>{uint16_t(CELLS)}.swap(counts_);
    std::vector<uint64_t>().swap(words_);
    live_ = 1;
    ++version_, ++borderVersion_;
    SetWidth(0);
}

// The width must be at least 1: AddSlot asks for room for two or more values, and Set calls this
// only with two or more live.
void ChunkCells::Repack(int width) {
    // Slots in use keep their order.
    std::vector<uint16_t> slotOf(palette_.size(), 0);
    std::vector<uint16_t> palette, counts;
    for (size_t s = 0; s < palette_.size(); ++s)
        if (counts_[s] > 0) {
            slotOf[s] = uint16_t(palette.size());
            palette.push_back(palette_[s]);
            counts.push_back(counts_[s]);
        }
    uint16_t indices[CELLS];
    // With slotOf as the palette, decoding yields each cell's new slot number. Free slots map to
    // 0, but no cell refers to them.
    DecodeAll(int(bits_), read_, slotOf.data(), slotOf.size(), indices);
    std::vector<uint64_t> words(size_t(CELLS) * size_t(width) / WORD_BITS);
    switch (width) {
        case 1:
            Pack<1>(indices, words.data());
            break;
        case 2:
            Pack<2>(indices, words.data());
            break;
        case 4:
            Pack<4>(indices, words.data());
            break;
        case 8:
            Pack<8>(indices, words.data());
            break;
        default:
            Pack<16>(indices, words.data());
            break;
    }
    palette_.swap(palette);
    counts_.swap(counts);
    words_.swap(words);
    SetWidth(width);
}

int ChunkCells::AddSlot(uint16_t value) {
    for (size_t s = 0; s < counts_.size(); ++s)
        if (counts_[s] == 0) {
            palette_[s] = value;
            ++live_;
            return int(s);
        }
    // No slot is free here, so the palette is exactly live_ long. With 16 values at width 4, a
    // 17th re-packs at width 8. The push comes afterwards because Repack drops slots whose count
    // is 0.
    if (live_ + 1 > Capacity(int(bits_))) Repack(WidthFor(live_ + 1));
    palette_.push_back(value);
    counts_.push_back(0);
    ++live_;
    return int(palette_.size()) - 1;
}

void ChunkCells::Set(int i, uint16_t value) {
    int old = IndexAt(i);
    if (palette_[size_t(old)] == value) return;
    ++version_;
    if (OnBorder(i)) ++borderVersion_;
    int slot = -1;
    // A freed slot keeps its old value in palette_, so a match counts only while cells use it;
    // otherwise AddSlot must revive the slot to keep live_ right.
    for (size_t s = 0; s < palette_.size(); ++s)
        if (palette_[s] == value && counts_[s] > 0) {
            slot = int(s);
            break;
        }
    if (slot < 0) {
        slot = AddSlot(value);
        old = IndexAt(i);  // a re-pack renumbers the slots
    }
    const unsigned bit = unsigned(i) * bits_;
    // words_ is not empty here: in a uniform chunk a different value has no slot, so AddSlot has
    // just re-packed to width 1.
    uint64_t& word = words_[bit / WORD_BITS];
    word = (word & ~(uint64_t(mask_) << (bit % WORD_BITS))) | uint64_t(slot) << (bit % WORD_BITS);
    ++counts_[size_t(slot)];
    if (--counts_[size_t(old)] > 0) return;
    // The one value left is the one just written, so every cell holds it.
    if (--live_ == 1) return Fill(value);
    // Narrow once the values fill at most half of a narrower width.
    int width = WidthFor(2 * live_);
    // At width 4, three live values ask for room for 6 and stay; two ask for 4 and drop to width
    // 2.
    if (width < int(bits_)) Repack(width);
}

void ChunkCells::Decode(uint16_t* out) const {
    DecodeAll(int(bits_), read_, palette_.data(), palette_.size(), out);
}

void ChunkCells::DecodeRow(int first, uint16_t* out) const {
    const uint16_t* palette = palette_.data();
    switch (bits_) {
        case 0:
            return UnpackRow<0>(read_, palette, first, out);
        case 1:
            return UnpackRow<1>(read_, palette, first, out);
        case 2:
            return UnpackRow<2>(read_, palette, first, out);
        case 4:
            return UnpackRow<4>(read_, palette, first, out);
        case 8:
            return UnpackRow<8>(read_, palette, first, out);
        default:
            return UnpackRow<16>(read_, palette, first, out);
    }
}

// Capacities are counted, not sizes, since spare room in the vectors is allocated too.
size_t ChunkCells::Bytes() const {
    return sizeof(*this) + palette_.capacity() * sizeof(uint16_t) +
           counts_.capacity() * sizeof(uint16_t) + words_.capacity() * sizeof(uint64_t);
}
