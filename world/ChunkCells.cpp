#include "world/ChunkCells.h"

#include <algorithm>

namespace {

constexpr int WIDTHS[] = {0, 1, 2, 4, 8, 16};

constexpr int Capacity(int width) { return 1 << width; }

// Cells of `width` bits from `words` into out[0..n-1], starting at cell `first`.
template <int width>
void Unpack(const uint64_t* words, const uint16_t* palette, int first, int n, uint16_t* out) {
    if constexpr (width == 0) {
        std::fill(out, out + n, palette[0]);
    } else {
        constexpr int PER_WORD = 64 / width;
        constexpr uint64_t MASK = (uint64_t(1) << width) - 1;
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
    read_ = words_.empty() ? NO_WORDS : words_.data();
    bits_ = other.bits_;
    mask_ = other.mask_;
    live_ = other.live_;
    return *this;
}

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
    SetWidth(0);
}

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
    std::vector<uint64_t> words(size_t(CELLS) * size_t(width) / WORD_BITS, 0);
    for (int i = 0; i < CELLS; ++i) {
        const unsigned bit = unsigned(i) * unsigned(width);
        words[bit / WORD_BITS] |= uint64_t(slotOf[size_t(IndexAt(i))]) << (bit % WORD_BITS);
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
    if (live_ + 1 > Capacity(int(bits_))) Repack(WidthFor(live_ + 1));
    palette_.push_back(value);
    counts_.push_back(0);
    ++live_;
    return int(palette_.size()) - 1;
}

void ChunkCells::Set(int i, uint16_t value) {
    if (Get(i) == value) return;
    int slot = -1;
    for (size_t s = 0; s < palette_.size(); ++s)
        if (palette_[s] == value && counts_[s] > 0) {
            slot = int(s);
            break;
        }
    if (slot < 0) slot = AddSlot(value);  // may re-pack: the old index is read after
    const int old = IndexAt(i);
    const unsigned bit = unsigned(i) * bits_;
    uint64_t& word = words_[bit / WORD_BITS];
    word = (word & ~(uint64_t(mask_) << (bit % WORD_BITS))) | uint64_t(slot) << (bit % WORD_BITS);
    ++counts_[size_t(slot)];
    if (--counts_[size_t(old)] > 0) return;
    if (--live_ == 1) return Fill(value);
    // Narrow once the values fill at most half of a narrower width.
    int width = WidthFor(2 * live_);
    if (width < int(bits_)) Repack(width);
}

void ChunkCells::Decode(uint16_t* out) const {
    UnpackAny(int(bits_), read_, palette_.data(), 0, CELLS, out);
}

void ChunkCells::DecodeRow(int first, uint16_t* out) const {
    UnpackAny(int(bits_), read_, palette_.data(), first, ROW, out);
}

size_t ChunkCells::Bytes() const {
    return sizeof(*this) + palette_.capacity() * sizeof(uint16_t) +
           counts_.capacity() * sizeof(uint16_t) + words_.capacity() * sizeof(uint64_t);
}
