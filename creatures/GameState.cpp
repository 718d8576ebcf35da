/*
 * Resets the values the creature components share and looks up creature kinds by tag in the fixed
 * kind tables.
 */
#include "creatures/GameState.h"

void ResetSharedGameState() {
    PlayerAIShared::vexling_player.reset();
    PlayerAIShared::battle_count = 0;
    VexlingPlayerShared::nearPlayer = false;
    VexlingPlayerShared::fight_vexling = false;
    VexlingPlayerShared::nearEnemy = false;
    VexlingPlayerShared::HP_vexling = 0;
    VexlingPlayerShared::level = 0;
    VexlingPlayerShared::experience_vexling = 0;
    BallThrowerShared::balls_count = 0;
    // The flags are cleared through the table's pointers into BagShared, so a new kind is covered
    // once it has a table row.
    for (const auto& kind : COMPANION_KINDS) *kind.alive = false;
    WorldGeneratorShared::load_end = false;
}

// The match is exact. The result points into a table that lives as long as the process, so callers
// may keep it.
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
