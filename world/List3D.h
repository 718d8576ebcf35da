#pragma once
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "world/Vector3i.h"

// A dense 3D grid over the half-open box [min, max). It owns its entries;
// reads hand out plain pointers, nullptr for an empty place. The box covers
// what is stored, not the origin: storing outside it moves the box onto the
// entries held then plus the new one, with some slack on the side it grew,
// so a world loaded far out costs what a world at the origin costs.
template <class T>
class List3D {
public:
    // Slack added on a side the box grows past: a share of the new extent,
    // at least MIN_SLACK, so a steady walk moves the box now and then.
    static constexpr int SLACK_SHARE = 4;  // extent / SLACK_SHARE
    static constexpr int MIN_SLACK = 2;

    List3D() = default;
    List3D(Vector3i min, Vector3i max) : min_(min), max_(max) { list_.resize(Volume(max - min)); }

    // Outside the box: std::out_of_range, and the grid is left as it was.
    T* Set(std::unique_ptr<T> obj, int x, int y, int z) {
        auto& slot = list_[CheckedIndex(x, y, z)];
        slot = std::move(obj);
        return slot.get();
    }
    T* Set(std::unique_ptr<T> obj, Vector3i pos) {
        return Set(std::move(obj), pos.x, pos.y, pos.z);
    }

    // Frees the entry at `pos`; outside the box nothing happens. The box stays.
    void Remove(Vector3i pos) {
        if (IsCorrectIndex(pos.x, pos.y, pos.z)) list_[Index(pos.x, pos.y, pos.z)].reset();
    }

    T* Get(int x, int y, int z) const { return list_[CheckedIndex(x, y, z)].get(); }
    T* Get(Vector3i pos) const { return Get(pos.x, pos.y, pos.z); }

    T* SafeGet(int x, int y, int z) const {
        return IsCorrectIndex(x, y, z) ? list_[Index(x, y, z)].get() : nullptr;
    }
    T* SafeGet(Vector3i pos) const { return SafeGet(pos.x, pos.y, pos.z); }

    T* GetInstance(int x, int y, int z) {
        if (T* obj = SafeGet(x, y, z)) return obj;
        return AddOrReplace(std::make_unique<T>(), Vector3i(x, y, z));
    }
    T* GetInstance(Vector3i pos) { return GetInstance(pos.x, pos.y, pos.z); }

    // Moves the box first if `pos` lies outside it, then stores (dropping any old entry).
    T* AddOrReplace(std::unique_ptr<T> obj, Vector3i pos) {
        if (!IsCorrectIndex(pos)) Recentre(pos);
        return Set(std::move(obj), pos);
    }
    T* AddOrReplace(std::unique_ptr<T> obj, int x, int y, int z) {
        return AddOrReplace(std::move(obj), Vector3i(x, y, z));
    }

    bool IsCorrectIndex(int x, int y, int z) const {
        // One unsigned compare per axis covers both bounds.
        return unsigned(x - min_.x) < unsigned(max_.x - min_.x) &&
               unsigned(y - min_.y) < unsigned(max_.y - min_.y) &&
               unsigned(z - min_.z) < unsigned(max_.z - min_.z);
    }
    bool IsCorrectIndex(Vector3i pos) const { return IsCorrectIndex(pos.x, pos.y, pos.z); }

    Vector3i GetMin() const { return min_; }
    Vector3i GetMax() const { return max_; }
    Vector3i GetSize() const { return max_ - min_; }
    int GetMinX() const { return min_.x; }
    int GetMinY() const { return min_.y; }
    int GetMinZ() const { return min_.z; }
    int GetMaxX() const { return max_.x; }
    int GetMaxY() const { return max_.y; }
    int GetMaxZ() const { return max_.z; }

private:
    static size_t Volume(Vector3i s) { return size_t(s.x) * size_t(s.y) * size_t(s.z); }

    // [z][y][x]: z outermost, x innermost.
    size_t Index(int x, int y, int z) const {
        Vector3i s = max_ - min_;
        return (size_t(z - min_.z) * size_t(s.y) + size_t(y - min_.y)) * size_t(s.x) +
               size_t(x - min_.x);
    }
    size_t CheckedIndex(int x, int y, int z) const {
        if (!IsCorrectIndex(x, y, z))
            throw std::out_of_range("List3D: " + Vector3i(x, y, z).ToString() +
                                    " outside the box " + min_.ToString() + ".." + max_.ToString());
        return Index(x, y, z);
    }

    // The new box: the stored entries and `pos`, widened on each side that
    // `pos` lies past. A first entry gets a box of its own size.
    void Recentre(Vector3i pos) {
        if (list_.empty()) {
            Resize(pos, pos + Vector3i::one);
            return;
        }
        Vector3i lo = pos, hi = pos + Vector3i::one;
        ForEachStored([&](Vector3i p, std::unique_ptr<T>&) {
            lo = Vector3i::Min(lo, p);
            hi = Vector3i::Max(hi, p + Vector3i::one);
        });
        auto widen = [](int p, int boxLo, int boxHi, int& newLo, int& newHi) {
            const int slack = std::max(MIN_SLACK, (newHi - newLo) / SLACK_SHARE);
            if (p < boxLo) newLo -= slack;
            if (p >= boxHi) newHi += slack;
        };
        widen(pos.x, min_.x, max_.x, lo.x, hi.x);
        widen(pos.y, min_.y, max_.y, lo.y, hi.y);
        widen(pos.z, min_.z, max_.z, lo.z, hi.z);
        Resize(lo, hi);
    }

    // Every non-empty slot with its position, z outermost.
    template <class F>
    void ForEachStored(F&& f) {
        size_t i = 0;
        for (int z = min_.z; z < max_.z; ++z)
            for (int y = min_.y; y < max_.y; ++y)
                for (int x = min_.x; x < max_.x; ++x, ++i)
                    if (list_[i]) f(Vector3i(x, y, z), list_[i]);
    }

    // The new box holds every stored entry.
    void Resize(Vector3i newMin, Vector3i newMax) {
        std::vector<std::unique_ptr<T>> old(Volume(newMax - newMin));
        old.swap(list_);
        const Vector3i oldMin = min_, oldMax = max_;
        min_ = newMin;
        max_ = newMax;
        size_t from = 0;
        for (int z = oldMin.z; z < oldMax.z; ++z)
            for (int y = oldMin.y; y < oldMax.y; ++y)
                for (int x = oldMin.x; x < oldMax.x; ++x, ++from)
                    if (old[from]) list_[Index(x, y, z)] = std::move(old[from]);
    }

    std::vector<std::unique_ptr<T>> list_;
    Vector3i min_;
    Vector3i max_;
};

// Calls f(position, cell) for every stored cell of `list`, z outermost.
template <class T, class F>
void ForEachCell(const List3D<T>& list, F&& f) {
    const Vector3i lo = list.GetMin(), hi = list.GetMax();
    for (int z = lo.z; z < hi.z; ++z)
        for (int y = lo.y; y < hi.y; ++y)
            for (int x = lo.x; x < hi.x; ++x)
                if (const T* cell = list.SafeGet(x, y, z)) f(Vector3i(x, y, z), *cell);
}
