/*
 * Finds kinds by scanning the constant tables, so a returned pointer stays valid while the program
 * runs.
 */
#include "creatures/GameState.h"

const CompanionKind* FindCompanionKind(std::string_view tag) {
    // Tags must match exactly: "Flarnet" gives index 1, "Flarn" gives nullptr.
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
