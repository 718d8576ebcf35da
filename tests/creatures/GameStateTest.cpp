#include <gtest/gtest.h>

#include <set>
#include <string>

#include "creatures/GameState.h"
#include "creatures/SavedGameKey.h"
#include "services/Log.h"

TEST(GameState, KindKeysFollowTheTags) {
    std::set<std::string> tags;
    for (size_t i = 0; i < COMPANION_KINDS.size(); ++i) {
        const CompanionKind& kind = COMPANION_KINDS[i];
        EXPECT_EQ(kind.index, int(i));
        EXPECT_EQ(std::string(kind.levelKey), LevelKey(kind.tag));
        EXPECT_EQ(kind.ExperienceKey(), std::string(kind.tag) + "_exp");
        // Every unlock key is tag + "_unlock" except Flarnet's; Zibbit has none.
        if (kind.tag == "Zibbit")
            EXPECT_TRUE(kind.unlockKey.empty());
        else if (kind.tag == "Flarnet")
            EXPECT_EQ(kind.unlockKey, "Flarn_unlock");
        else
            EXPECT_EQ(std::string(kind.unlockKey), std::string(kind.tag) + "_unlock");
        tags.insert(std::string(kind.tag));
    }
    for (const WildKind& kind : WILD_KINDS) tags.insert(std::string(kind.tag));
    EXPECT_EQ(tags.size(), 13u);  // thirteen distinct kind tags
}

TEST(GameState, KindLookUps) {
    EXPECT_EQ(FindCompanionKind("Mirri")->index, 4);
    EXPECT_EQ(FindCompanionKind("mirri"), nullptr);  // tags are case-sensitive
    EXPECT_EQ(FindWildKind("Brawlo")->otherSlot, 6);
    EXPECT_TRUE(IsKindTag("Nibbor"));
    EXPECT_TRUE(IsCompanionTag("Wobbet"));
    EXPECT_FALSE(IsWildTag("Wobbet"));
    EXPECT_FALSE(IsKindTag("Player"));
    EXPECT_FALSE(IsKindTag(""));
}

// Which forms show a spell, animate their hands or aim the spell with them,
// and whose spells fly: the companion and spell code read only these.
TEST(GameState, KindsAttackAsTheGameShowsThem) {
    struct Case {
        const char* tag;
        bool canEvolve;
        bool spell, hands, aims, flies;
    } cases[] = {
        {"Zibbit", true, true, false, false, false},  {"Flarnet", true, true, true, true, true},
        {"Leafro", true, false, true, false, false},  {"Drizzop", false, true, true, true, true},
        {"Mirri", true, false, true, false, true},    {"Mirri", false, true, false, true, true},
        {"Gobbun", false, false, true, false, false}, {"Wobbet", true, true, false, false, true},
    };
    for (const Case& c : cases) {
        const CompanionKind* kind = FindCompanionKind(c.tag);
        ASSERT_NE(kind, nullptr) << c.tag;
        EXPECT_EQ(kind->CastsSpell(c.canEvolve), c.spell) << c.tag << c.canEvolve;
        EXPECT_EQ(kind->UsesHands(c.canEvolve), c.hands) << c.tag << c.canEvolve;
        EXPECT_EQ(kind->AimsSpell(c.canEvolve), c.aims) << c.tag << c.canEvolve;
        EXPECT_EQ(kind->spellFlies, c.flies) << c.tag;
    }
    // Wild kinds: Aero and Waterblue throw flying spells; a companion's flying
    // spell is spent on Brawlo and Pukich.
    for (const WildKind& kind : WILD_KINDS) {
        EXPECT_EQ(kind.flyingSpell, kind.tag == "Aero" || kind.tag == "Waterblue") << kind.tag;
        EXPECT_EQ(kind.spendsSpell, kind.tag == "Brawlo" || kind.tag == "Pukich") << kind.tag;
    }
}

TEST(GameState, AliveFlagsAndResetToProcessDefaults) {
    // Each kind points at its own flag.
    std::set<bool*> flags;
    for (const CompanionKind& kind : COMPANION_KINDS) flags.insert(kind.alive);
    EXPECT_EQ(flags.size(), 7u);
    EXPECT_EQ(FindCompanionKind("Drizzop")->alive, &BagShared::drizzop_alive);

    BattleRayShared::energy_left = 5;
    CompanionAIShared::companion_hp = 100;
    CompanionAIShared::companion_experience = 42.5f;
    BallThrowerShared::balls_count = 9;
    BagShared::mirri_alive = true;
    WorldGeneratorShared::load_end = true;
    ResetSharedGameState();
    EXPECT_EQ(BattleRayShared::energy_left, 0);
    EXPECT_EQ(CompanionAIShared::companion_hp, 0);
    EXPECT_EQ(CompanionAIShared::companion_experience, 0.0f);
    EXPECT_EQ(BallThrowerShared::balls_count, 0);
    EXPECT_FALSE(BagShared::mirri_alive);
    EXPECT_FALSE(WorldGeneratorShared::load_end);
    EXPECT_FALSE(BattleRayShared::companion_object);
}

namespace {

TEST(SavedRange, StoredValuesBeyondTheirRangeReadBackClamped) {
    struct Case {
        std::string key;
        int stored, read;
    };
    const Case cases[] = {
        {"Zibbit_lvl", 2147483647, 50},
        {"Mirri_lvl", 51, 50},
        {"Mirri_lvl", -3, 0},
        {"Mirri_lvl", 17, 17},
        {"Wobbet_exp", 1000, 100},
        {"Wobbet_exp", -1, 0},
        {"Balls", -5, 0},
        {"Balls", 2147483647, SavedRange::MAX_BALLS},
        {"Balls", 12, 12},
        {"Flarn_unlock", 7, 1},
        {"Leafro_unlock", -2, 0},
        {"Rate", 3, 1},
        {"First_Time", -1, 0},
        {"FirstTime", -4, 0},
        {"FirstTime", 2147483647, SavedRange::MAX_STARTS},
    };
    Log log;
    SavedKeys keys("", log);  // in memory
    for (const Case& c : cases) {
        keys.SetInt(c.key, c.stored);
        EXPECT_EQ(ReadSavedKey(keys, c.key), c.read) << c.key << " stored as " << c.stored;
    }
    EXPECT_EQ(ReadSavedKey(keys, "Never_lvl"), 0) << "absent reads as 0";
}

}  // namespace
