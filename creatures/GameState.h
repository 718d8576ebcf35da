#pragma once
#include <array>
#include <string>
#include <string_view>

#include "creatures/GameNames.h"

// The creature kinds and the numbers every creature shares. One game's
// changing values (companion, fight, energy, balls) are its scene's
// GameSession; saved key names and tags are in creatures/GameNames.h.

// Hit points of a creature at full health, and the experience one level takes.
inline constexpr int FULL_HIT_POINTS = 100;
inline constexpr float EXPERIENCE_PER_LEVEL = 100;

// How a companion attacks.
enum class AttackStyle {
    Spell,          // shows its spell object
    SpellAndHands,  // spell object and the "Ruki" hands animation
    Hands,          // hands animation only
    HandsThenSpell  // hands while it can still evolve, spell once it cannot
};

struct CompanionKind {
    int index;
    std::string_view tag;
    std::string_view levelKey;   // tag + "_lvl"
    std::string_view unlockKey;  // empty: always available
    AttackStyle attack;
    bool spellFlies;  // its spell object flies to the target
    std::string ExperienceKey() const { return ::ExperienceKey(tag); }

    // What its attack shows, for a form that can (`canEvolve`) or cannot
    // evolve further.
    bool CastsSpell(bool canEvolve) const {
        return attack == AttackStyle::Spell || attack == AttackStyle::SpellAndHands ||
               (attack == AttackStyle::HandsThenSpell && !canEvolve);
    }
    bool UsesHands(bool canEvolve) const {
        return attack == AttackStyle::Hands || attack == AttackStyle::SpellAndHands ||
               (attack == AttackStyle::HandsThenSpell && canEvolve);
    }
    // Casts with its hands raised: the hands animator points the spell.
    bool AimsSpell(bool canEvolve) const {
        return attack == AttackStyle::SpellAndHands ||
               (attack == AttackStyle::HandsThenSpell && !canEvolve);
    }
};

// The companion kinds in unlock-chain order: kind i's level above 2 unlocks
// kind i + 1.
inline const std::array<CompanionKind, 7> COMPANION_KINDS = {{
    {0, "Zibbit", "Zibbit_lvl", "", AttackStyle::Spell, false},
    {1, "Flarnet", "Flarnet_lvl", SavedKey::Flarn_unlock, AttackStyle::SpellAndHands, true},
    {2, "Leafro", "Leafro_lvl", SavedKey::Leafro_unlock, AttackStyle::Hands, false},
    {3, "Drizzop", "Drizzop_lvl", SavedKey::Drizzop_unlock, AttackStyle::SpellAndHands, true},
    {4, "Mirri", "Mirri_lvl", SavedKey::Mirri_unlock, AttackStyle::HandsThenSpell, true},
    {5, "Gobbun", "Gobbun_lvl", SavedKey::Gobbun_unlock, AttackStyle::Hands, false},
    {6, "Wobbet", "Wobbet_lvl", SavedKey::Wobbet_unlock, AttackStyle::Spell, true},
}};

struct WildKind {
    std::string_view tag;
    int slot;          // spawner template slot on respawn
    int otherSlot;     // a second slot chosen with equal chance, or -1
    bool flyingSpell;  // attacks with a spell object that flies to the companion
    bool spendsSpell;  // a companion's flying spell that touches it is spent
};

inline constexpr std::array<WildKind, 6> WILD_KINDS = {{
    {"Aero", 0, -1, true, false},
    {"Shadrel", 2, -1, false, false},
    {"Brawlo", 4, 6, false, true},
    {"Pukich", 8, -1, false, true},
    {"Waterblue", 10, -1, true, false},
    {"Nibbor", 12, -1, false, false},
}};

// nullptr when `tag` names no companion (or wild) kind.
const CompanionKind* FindCompanionKind(std::string_view tag);
const WildKind* FindWildKind(std::string_view tag);
bool IsCompanionTag(std::string_view tag);
bool IsWildTag(std::string_view tag);
bool IsKindTag(std::string_view tag);  // any of the thirteen
