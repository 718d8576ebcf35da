#include "creatures/GameState.h"

void ResetBattleState() {
    BattleRayShared::companion_object.reset();
    BattleRayShared::energy_left = 0;
    CompanionAIShared::nearPlayer = false;
    CompanionAIShared::companion_fighting = false;
    CompanionAIShared::nearEnemy = false;
    CompanionAIShared::companion_hp = 0;
    CompanionAIShared::level = 0;
    CompanionAIShared::companion_experience = 0;
}

void ResetSharedGameState() {
    ResetBattleState();
    BallThrowerShared::balls_count = 0;
    for (const auto& kind : COMPANION_KINDS) *kind.alive = false;
    WorldGeneratorShared::load_end = false;
}

const CompanionKind* FindCompanionKind(std::string_view tag) {
    for (const auto& kind : COMPANION_KINDS)
        if (kind.tag == tag) return &kind;
    return nullptr;
}

const WildKind* FindWildKind(std::string_view tag) {
    for (const auto& kind : WILD_KINDS)
        if (kind.tag == tag) return &kind;
    return nullptr;
}

bool IsCompanionTag(std::string_view tag) { return FindCompanionKind(tag) != nullptr; }
bool IsWildTag(std::string_view tag) { return FindWildKind(tag) != nullptr; }
bool IsKindTag(std::string_view tag) { return IsCompanionTag(tag) || IsWildTag(tag); }
