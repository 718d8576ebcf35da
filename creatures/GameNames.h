#pragma once
#include <string>
#include <string_view>

#include "engine/Tags.h"

// The names the game stores and tags with, shared by the game layers from
// creatures/ up: saved integer keys and scene tags.

// Saved integer keys. Kind keys are formed from the kind's tag at the time
// of the call: LevelKey(tag), ExperienceKey(tag).
namespace SavedKey {
inline constexpr std::string_view FirstTime = "FirstTime";  // games started from the menu
inline constexpr std::string_view Rate = "Rate";            // 1 once the player chose to rate
inline constexpr std::string_view FirstBallStart =
    "First_Time";  // 1 after the first ball-thrower start
inline constexpr std::string_view Balls = "Balls";
inline constexpr std::string_view LevelSuffix = "_lvl";
inline constexpr std::string_view ExperienceSuffix = "_exp";
inline constexpr std::string_view Flarn_unlock = "Flarn_unlock";
inline constexpr std::string_view Leafro_unlock = "Leafro_unlock";
inline constexpr std::string_view Drizzop_unlock = "Drizzop_unlock";
inline constexpr std::string_view Mirri_unlock = "Mirri_unlock";
inline constexpr std::string_view Gobbun_unlock = "Gobbun_unlock";
inline constexpr std::string_view Wobbet_unlock = "Wobbet_unlock";
}  // namespace SavedKey

inline std::string LevelKey(std::string_view tag) {
    return std::string(tag) + std::string(SavedKey::LevelSuffix);
}
inline std::string ExperienceKey(std::string_view tag) {
    return std::string(tag) + std::string(SavedKey::ExperienceSuffix);
}

// The game's scene tags other than the kinds, beside the engine's (engine/Tags.h).
namespace Tag {
inline constexpr std::string_view Hand = "Hand";
inline constexpr std::string_view KaptoBall = "KaptoBall";
}  // namespace Tag
