#pragma once
#include <algorithm>
#include <string_view>

#include "creatures/GameNames.h"
#include "services/SavedKeys.h"

// The game's saved keys read back within the values the game itself writes.
// A damaged or hand-edited store may hold anything; clamping where a value is
// read keeps levels, counts and flags in range and sums free of overflow.
namespace SavedRange {
inline constexpr int MAX_LEVEL = 50;
inline constexpr int MAX_EXPERIENCE = 100;
inline constexpr int MAX_BALLS = 1'000'000;
inline constexpr int MAX_STARTS = 1'000'000'000;  // "FirstTime" counts up by one

struct Range {
    int lo, hi;
};

// The range a key's values keep; unknown keys pass unclamped.
inline Range For(std::string_view key) {
    auto ends = [&](std::string_view suffix) {
        return key.size() >= suffix.size() && key.substr(key.size() - suffix.size()) == suffix;
    };
    if (key == SavedKey::FirstTime) return {0, MAX_STARTS};
    if (key == SavedKey::Rate || key == SavedKey::FirstBallStart) return {0, 1};
    if (key == SavedKey::Balls) return {0, MAX_BALLS};
    if (ends(SavedKey::LevelSuffix)) return {0, MAX_LEVEL};  // 0: never played
    if (ends(SavedKey::ExperienceSuffix)) return {0, MAX_EXPERIENCE};
    if (ends("_unlock")) return {0, 1};
    return {INT32_MIN, INT32_MAX};
}
}  // namespace SavedRange

inline int ReadSavedKey(const SavedKeys& keys, std::string_view key) {
    const SavedRange::Range r = SavedRange::For(key);
    return std::clamp(keys.GetInt(key), r.lo, r.hi);
}
