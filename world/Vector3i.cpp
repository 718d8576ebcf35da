/*
 * Formats both vector types as the type name and space-separated decimal components, such as
 * "Vector3i(1 -2 3)".
 */
#include "world/Vector3i.h"

#include "world/Vector2i.h"

std::string Vector3i::ToString() const {
    return "Vector3i(" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) +
           ")";
}

std::string Vector2i::ToString() const {
    return "Vector2i(" + std::to_string(x) + " " + std::to_string(y) + ")";
}
