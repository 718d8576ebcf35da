#pragma once
#include <string_view>

// The engine's own scene tags, which any layer may look objects up by; the
// game's tags and saved-key names are in creatures/GameNames.h.
namespace Tag {
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view Respawn = "Respawn";
inline constexpr std::string_view MainCamera = "MainCamera";
}  // namespace Tag
