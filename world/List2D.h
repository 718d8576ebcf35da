#pragma once
#include <memory>
#include <stdexcept>
#include <utility>

#include "world/List3D.h"
#include "world/Vector2i.h"

// The 2D sibling of List3D: a dense grid over a box that follows what is
// stored, owns its entries and hands out plain pointers (nullptr for an
// empty place). One layer of a List3D, (x, y) kept at (x, 0, y).
template <class T>
class List2D {
public:
    List2D() = default;

    // Outside the box: std::out_of_range, and the grid is left as it was.
    T* Set(std::unique_ptr<T> obj, int x, int y) {
        if (!IsCorrectIndex(x, y))
            throw std::out_of_range("List2D: " + Vector2i(x, y).ToString() + " outside the box");
        return grid_.Set(std::move(obj), x, 0, y);
    }
    T* Set(std::unique_ptr<T> obj, Vector2i pos) { return Set(std::move(obj), pos.x, pos.y); }

    // Frees the entry at (x, y); outside the box nothing happens.
    void Remove(int x, int y) { grid_.Remove(Vector3i(x, 0, y)); }

    T* Get(int x, int y) const {
        if (!IsCorrectIndex(x, y))
            throw std::out_of_range("List2D: " + Vector2i(x, y).ToString() + " outside the box");
        return grid_.Get(x, 0, y);
    }
    T* Get(Vector2i pos) const { return Get(pos.x, pos.y); }

    T* SafeGet(int x, int y) const { return grid_.SafeGet(x, 0, y); }
    T* SafeGet(Vector2i pos) const { return SafeGet(pos.x, pos.y); }

    T* GetInstance(int x, int y) { return grid_.GetInstance(x, 0, y); }
    T* GetInstance(Vector2i pos) { return GetInstance(pos.x, pos.y); }

    T* AddOrReplace(std::unique_ptr<T> obj, Vector2i pos) {
        return grid_.AddOrReplace(std::move(obj), pos.x, 0, pos.y);
    }
    T* AddOrReplace(std::unique_ptr<T> obj, int x, int y) {
        return AddOrReplace(std::move(obj), Vector2i(x, y));
    }

    bool IsCorrectIndex(int x, int y) const { return grid_.IsCorrectIndex(x, 0, y); }
    bool IsCorrectIndex(Vector2i pos) const { return IsCorrectIndex(pos.x, pos.y); }

    // The box's corners, as (x, y).
    Vector2i GetMin() const { return {grid_.GetMinX(), grid_.GetMinZ()}; }
    Vector2i GetMax() const { return {grid_.GetMaxX(), grid_.GetMaxZ()}; }

private:
    List3D<T> grid_;
};
