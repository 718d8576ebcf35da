/*
 * Provides an integer triple with component arithmetic, a wrapping squared distance and a fixed
 * list of the six face neighbours. The binary operators return new values, and the compound forms
 * assign such a result back. Equality and the std::hash specialization read the same three
 * components, so equal positions get equal hashes.
 */
#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include <glm/vec3.hpp>

// A world, chunk or local position. Plain value: compared and hashed by its components.
struct Vector3i {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3i() = default;
    constexpr Vector3i(int x, int y, int z) : x(x), y(y), z(z) {}
    constexpr Vector3i(int x, int y) : x(x), y(y), z(0) {}

    static const Vector3i zero, one, forward, back, up, down, left, right;
    // Neighbour order of every light pass: -x, +x, -z, +z, -y, +y.
    static const std::array<Vector3i, 6> directions;

    // Wraps on overflow like the 32-bit arithmetic it stands for.
    static constexpr int DistanceSquared(Vector3i a, Vector3i b) {
        // Unsigned subtraction and multiplication wrap, where signed overflow would be undefined.
        // A large distance can therefore come out negative: a gap of 50000 on one axis gives
        // 2500000000, which becomes -1794967296 as int.
        unsigned dx = unsigned(b.x) - unsigned(a.x);
        unsigned dy = unsigned(b.y) - unsigned(a.y);
        unsigned dz = unsigned(b.z) - unsigned(a.z);
        return int(dx * dx + dy * dy + dz * dz);
    }
    constexpr int DistanceSquared(Vector3i v) const { return DistanceSquared(*this, v); }

    static constexpr Vector3i Min(Vector3i a, Vector3i b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3i Max(Vector3i a, Vector3i b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }

    // x ^ (y << 2) ^ (z >> 2), the right shift keeping the sign.
    constexpr int GetHashCode() const { return x ^ int(unsigned(y) << 2) ^ (z >> 2); }
    std::string ToString() const;

    constexpr bool operator==(const Vector3i&) const = default;
    constexpr Vector3i operator+(Vector3i o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3i operator-(Vector3i o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3i operator-() const { return {-x, -y, -z}; }
    constexpr Vector3i operator*(int s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3i& operator+=(Vector3i o) { return *this = *this + o; }
    constexpr Vector3i& operator-=(Vector3i o) { return *this = *this - o; }

    // Implicit, so a position can be passed where a glm::vec3 is expected. Floats hold integers
    // exactly up to 16777216; 16777217 rounds to 16777216.
    constexpr operator glm::vec3() const { return {float(x), float(y), float(z)}; }
};

inline constexpr Vector3i Vector3i::zero{0, 0, 0};
inline constexpr Vector3i Vector3i::one{1, 1, 1};
inline constexpr Vector3i Vector3i::forward{0, 0, 1};
inline constexpr Vector3i Vector3i::back{0, 0, -1};
inline constexpr Vector3i Vector3i::up{0, 1, 0};
inline constexpr Vector3i Vector3i::down{0, -1, 0};
inline constexpr Vector3i Vector3i::left{-1, 0, 0};
inline constexpr Vector3i Vector3i::right{1, 0, 0};
// Opposites sit in pairs, so index i ^ 1 is the reverse of i: 2 is -z, 3 is +z.
inline constexpr std::array<Vector3i, 6> Vector3i::directions{
    Vector3i{-1, 0, 0}, Vector3i{1, 0, 0},  Vector3i{0, 0, -1},
    Vector3i{0, 0, 1},  Vector3i{0, -1, 0}, Vector3i{0, 1, 0}};

template <>
struct std::hash<Vector3i> {
    // Nearby positions can collide, since z from 0 to 3 shifts to 0: (0, 0, 0) and (0, 0, 3) both
    // hash to 0.
    size_t operator()(const Vector3i& v) const noexcept { return size_t(v.GetHashCode()); }
};
