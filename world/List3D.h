#pragma once
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "world/Vector3i.h"

// A dense 3D grid over the half-open box [min, max) that grows on demand and
// never shrinks. It owns its entries; reads hand out plain pointers, nullptr
// for an empty place.
template <class T>
class List3D {
public:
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

    // Grows the box by exactly what `pos` needs, then stores (dropping any old entry).
    T* AddOrReplace(std::unique_ptr<T> obj, Vector3i pos) {
        Vector3i newMin = Vector3i::Min(min_, pos);
        Vector3i newMax = Vector3i::Max(max_, pos + Vector3i::one);
        if (newMin != min_ || newMax != max_) Resize(newMin, newMax);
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

    void Resize(Vector3i newMin, Vector3i newMax) {
        std::vector<std::unique_ptr<T>> old(Volume(newMax - newMin));
        old.swap(list_);
        Vector3i oldMin = min_, oldMax = max_;
        min_ = newMin;
        max_ = newMax;
        Vector3i os = oldMax - oldMin;
        for (int z = oldMin.z; z < oldMax.z; ++z)
            for (int y = oldMin.y; y < oldMax.y; ++y)
                for (int x = oldMin.x; x < oldMax.x; ++x) {
                    size_t from = (size_t(z - oldMin.z) * size_t(os.y) + size_t(y - oldMin.y)) *
                                      size_t(os.x) +
                                  size_t(x - oldMin.x);
                    list_[Index(x, y, z)] = std::move(old[from]);
                }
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
