#pragma once
#include <array>
#include <string>
#include <string_view>

#include "creatures/GameNames.h"
#include "engine/Ref.h"
#include "generation/LoadState.h"

class GameObject;

// What the creature code, the world streamer, the menu and the rating prompt
// share: class-wide values and the creature kinds. Saved key names and tags
// are in creatures/GameNames.h, load_end in generation/LoadState.h.
//
// Each owner's class-wide values sit in a small base struct here; the owner
// component derives from it (class BattleRay : public Component, public
// BattleRayShared), so the values read as BattleRay::energy_left everywhere.
// They hold their process defaults until someone writes them and keep their
// values across scene loads.

// Hit points of a creature at full health, and the experience one level takes.
inline constexpr int FULL_HIT_POINTS = 100;
inline constexpr float EXPERIENCE_PER_LEVEL = 100;

struct BattleRayShared {
    static inline Ref<GameObject> companion_object;  // the companion in the world, if any
    static inline int energy_left = 0;               // energy, 0..5
};

struct CompanionAIShared {
    static inline bool nearPlayer = false;          // companion near the player
    static inline bool companion_fighting = false;  // companion has a target
    static inline bool nearEnemy = false;           // companion in melee with its target
    static inline int companion_hp = 0;             // full at FULL_HIT_POINTS
    static inline int level = 0;                    // copy of the companion's level key
    static inline float companion_experience = 0;
};

struct BallThrowerShared {
    static inline int balls_count = 0;  // mirrored in the "Balls" key
};

struct BagShared {
    // Declared in this order; false once the kind's companion died in this scene.
    static inline bool zibbit_alive = false;
    static inline bool drizzop_alive = false;
    static inline bool flarnet_alive = false;
    static inline bool mirri_alive = false;
    static inline bool leafro_alive = false;
    static inline bool gobbun_alive = false;
    static inline bool wobbet_alive = false;
};

// Puts every class-wide value back to its process default. The game never
// calls it; tests that run several scenes in one process call it between them.
void ResetSharedGameState();
// Puts the battle and companion values back to their defaults: a game scene
// starts with no companion and no fight, whatever the last one left.
void ResetBattleState();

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
    bool* alive;                 // the kind's flag in BagShared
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
    {0, "Zibbit", "Zibbit_lvl", "", &BagShared::zibbit_alive, AttackStyle::Spell, false},
    {1, "Flarnet", "Flarnet_lvl", SavedKey::Flarn_unlock, &BagShared::flarnet_alive,
     AttackStyle::SpellAndHands, true},
    {2, "Leafro", "Leafro_lvl", SavedKey::Leafro_unlock, &BagShared::leafro_alive,
     AttackStyle::Hands, false},
    {3, "Drizzop", "Drizzop_lvl", SavedKey::Drizzop_unlock, &BagShared::drizzop_alive,
     AttackStyle::SpellAndHands, true},
    {4, "Mirri", "Mirri_lvl", SavedKey::Mirri_unlock, &BagShared::mirri_alive,
     AttackStyle::HandsThenSpell, true},
    {5, "Gobbun", "Gobbun_lvl", SavedKey::Gobbun_unlock, &BagShared::gobbun_alive,
     AttackStyle::Hands, false},
    {6, "Wobbet", "Wobbet_lvl", SavedKey::Wobbet_unlock, &BagShared::wobbet_alive,
     AttackStyle::Spell, true},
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
