/*
 * Provides an integer pair as a plain value whose std::hash specialization forwards to
 * GetHashCode, so it can key hashed containers, with the defaulted equality separating keys that
 * share a hash.
 */
#pragma once
#include <cstddef>
#include <functional>
#include <string>

// A 2D integer position; for world columns y carries the world z.
struct Vector2i {
    int x = 0;
    int y = 0;

    constexpr Vector2i() = default;
    constexpr Vector2i(int x, int y) : x(x), y(y) {}

    // Only declared here because the type is still incomplete at this point; the constexpr
    // definitions follow the class.
    static const Vector2i zero, one, up, down, left, right;

    static constexpr Vector2i Min(Vector2i a, Vector2i b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2i Max(Vector2i a, Vector2i b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }

    // Different positions can collide: (1, 1) gives 1 ^ 4 = 5, and so does (5, 0).
    constexpr int GetHashCode() const { return x ^ int(unsigned(y) << 2); }
    std::string ToString() const;

    constexpr bool operator==(const Vector2i&) const = default;
    constexpr Vector2i operator+(Vector2i o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2i operator-(Vector2i o) const { return {x - o.x, y - o.y}; }
};

inline constexpr Vector2i Vector2i::zero{0, 0};
inline constexpr Vector2i Vector2i::one{1, 1};
inline constexpr Vector2i Vector2i::up{0, 1};
inline constexpr Vector2i Vector2i::down{0, -1};
inline constexpr Vector2i Vector2i::left{-1, 0};
inline constexpr Vector2i Vector2i::right{1, 0};

template <>
struct std::hash<Vector2i> {
    size_t operator()(const Vector2i& v) const noexcept { return size_t(v.GetHashCode()); }
};
