#pragma once
#include <cstdint>

// The six faces of a cell and the world direction each one faces.
enum class CubeFace : int32_t {
    Front = 0,   // +z
    Back = 1,    // -z
    Right = 2,   // +x
    Left = 3,    // -x
    Top = 4,     // +y
    Bottom = 5,  // -y
};

// Where a block's front texture faces. Z_PLUS is a block placed without a direction.
enum class BlockDirection : uint8_t {
    Z_PLUS = 0,
    X_PLUS = 1,
    Z_MINUS = 2,
    X_MINUS = 3,
};
