#pragma once
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "world/Vector2i.h"

// The 2D sibling of List3D: a dense grid over [min, max) that grows on demand,
// owns its entries and hands out plain pointers (nullptr for an empty place).
template <class T>
class List2D {
public:
    List2D() = default;

    // Outside the box: std::out_of_range, and the grid is left as it was.
    T* Set(std::unique_ptr<T> obj, int x, int y) {
        auto& slot = list_[CheckedIndex(x, y)];
        slot = std::move(obj);
        return slot.get();
    }
    T* Set(std::unique_ptr<T> obj, Vector2i pos) { return Set(std::move(obj), pos.x, pos.y); }

    // Frees the entry at (x, y); outside the box nothing happens. The box stays.
    void Remove(int x, int y) {
        if (IsCorrectIndex(x, y)) list_[Index(x, y)].reset();
    }

    T* Get(int x, int y) const { return list_[CheckedIndex(x, y)].get(); }
    T* Get(Vector2i pos) const { return Get(pos.x, pos.y); }

    T* SafeGet(int x, int y) const {
        return IsCorrectIndex(x, y) ? list_[Index(x, y)].get() : nullptr;
    }
    T* SafeGet(Vector2i pos) const { return SafeGet(pos.x, pos.y); }

    T* GetInstance(int x, int y) {
        if (T* obj = SafeGet(x, y)) return obj;
        return AddOrReplace(std::make_unique<T>(), Vector2i(x, y));
    }
    T* GetInstance(Vector2i pos) { return GetInstance(pos.x, pos.y); }

    T* AddOrReplace(std::unique_ptr<T> obj, Vector2i pos) {
        Vector2i newMin = Vector2i::Min(min_, pos);
        Vector2i newMax = Vector2i::Max(max_, pos + Vector2i::one);
        if (newMin != min_ || newMax != max_) Resize(newMin, newMax);
        return Set(std::move(obj), pos);
    }
    T* AddOrReplace(std::unique_ptr<T> obj, int x, int y) {
        return AddOrReplace(std::move(obj), Vector2i(x, y));
    }

    bool IsCorrectIndex(int x, int y) const {
        return unsigned(x - min_.x) < unsigned(max_.x - min_.x) &&
               unsigned(y - min_.y) < unsigned(max_.y - min_.y);
    }
    bool IsCorrectIndex(Vector2i pos) const { return IsCorrectIndex(pos.x, pos.y); }

private:
    // [y][x]: y outermost.
    size_t Index(int x, int y) const {
        return size_t(y - min_.y) * size_t(max_.x - min_.x) + size_t(x - min_.x);
    }
    size_t CheckedIndex(int x, int y) const {
        if (!IsCorrectIndex(x, y))
            throw std::out_of_range("List2D: " + Vector2i(x, y).ToString() + " outside the box " +
                                    min_.ToString() + ".." + max_.ToString());
        return Index(x, y);
    }

    void Resize(Vector2i newMin, Vector2i newMax) {
        Vector2i ns = newMax - newMin;
        std::vector<std::unique_ptr<T>> old(size_t(ns.x) * size_t(ns.y));
        old.swap(list_);
        Vector2i oldMin = min_, oldMax = max_;
        min_ = newMin;
        max_ = newMax;
        for (int x = oldMin.x; x < oldMax.x; ++x)
            for (int y = oldMin.y; y < oldMax.y; ++y)
                list_[Index(x, y)] = std::move(
                    old[size_t(y - oldMin.y) * size_t(oldMax.x - oldMin.x) + size_t(x - oldMin.x)]);
    }

    std::vector<std::unique_ptr<T>> list_;
    Vector2i min_;
    Vector2i max_;
};
