/*
 * Checks the tables of companion and wild kinds, the state a game scene holds, and the clamping of
 * saved integers on reading. The kind tests read constant tables and need no engine. The session
 * tests build an Engine with hand-registered scenes, load one and step a frame, since the energy
 * is filled by a component's start and not by the load itself. The clamping test writes raw
 * integers to a key store and reads them back through ReadSavedKey.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "creatures/BattleRay.h"
#include "creatures/GameSession.h"
#include "creatures/GameState.h"
#include "creatures/SavedGameKey.h"
#include "engine/Engine.h"
#include "services/Log.h"
#include "support/QuietConfig.h"

TEST(GameState, KindKeysFollowTheTags) {
    std::set<std::string> tags;
    for (size_t i = 0; i < COMPANION_KINDS.size(); ++i) {
        const CompanionKind& kind = COMPANION_KINDS[i];
        // A kind's index has to equal its place in the table, so the table cannot be reordered
        // without renumbering the entries.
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
    // The set swallows duplicates, so a tag used twice, or by both a companion and a wild kind,
    // leaves fewer than thirteen.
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
    // The spell, hands and aim answers depend on canEvolve, so Mirri has a row for each value:
    // true gives hands and no spell, false a spell and no hands. Whether the spell flies is one
    // plain field of the kind, the same in both Mirri rows.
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
        // Stops the test here, because the lines below dereference the pointer.
        ASSERT_NE(kind, nullptr) << c.tag;
        EXPECT_EQ(kind->CastsSpell(c.canEvolve), c.spell) << c.tag << c.canEvolve;
        EXPECT_EQ(kind->UsesHands(c.canEvolve), c.hands) << c.tag << c.canEvolve;
        EXPECT_EQ(kind->AimsSpell(c.canEvolve), c.aims) << c.tag << c.canEvolve;
        EXPECT_EQ(kind->spellFlies, c.flies) << c.tag;
    }
    // Wild kinds: Aero and Waterblue throw flying spells; a companion's flying
    // spell is spent on Brawlo and Pukich.
    for (const WildKind& kind : WILD_KINDS) {
        // Both flags are compared for each wild kind, so a kind not named here must have them
        // false.
        EXPECT_EQ(kind.flyingSpell, kind.tag == "Aero" || kind.tag == "Waterblue") << kind.tag;
        EXPECT_EQ(kind.spendsSpell, kind.tag == "Brawlo" || kind.tag == "Pukich") << kind.tag;
    }
}

// A game scene's state is its own: the next scene, or the same one loaded
// again, starts from a fresh session with nothing reset by hand.
TEST(GameSession, EachSceneLoadStartsFromAFreshSession) {
    Engine engine{QuietConfig(1)};
    engine.RegisterScene("Game", [](Scene& scene) {
        scene.CreateObject("GameSession").AddComponent<GameSession>();
        scene.CreateObject("Player").AddComponent<BattleRay>();
    });
    engine.RegisterScene("Other", [](Scene& scene) {
        scene.CreateObject("GameSession").AddComponent<GameSession>();
    });
    // "Game" loads the same scene again and "Other" a different one; neither may carry anything
    // over.
    for (const char* next : {"Game", "Other"}) {
        SCOPED_TRACE(next);
        engine.LoadScene("Game");
        engine.Frame(0.02);
        GameSession& first = GameSession::Of(engine.scene());
        BattleRay& ray = *engine.scene().FindObjectOfType<BattleRay>();
        EXPECT_EQ(&ray.game(), &first);
        EXPECT_EQ(first.energy_left, BattleRay::MAX_ENERGY) << "filled at the ray's start";
        // The plain reference dangles once the next scene is loaded. The Ref can still be asked
        // then, and tests false when its object is gone.
        const Ref<GameSession> firstRef = first.ref<GameSession>();
        GameObject& companion = engine.scene().CreateObject("Zibbit");
        // From here each field gets a value unlike its fresh one, so a leftover shows in the
        // checks after the load.
        first.companion_object = companion.ref();
        first.energy_left = 1;
        first.nearPlayer = first.nearEnemy = first.companion_fighting = true;
        first.companion_hp = 3;
        first.level = 7;
        first.companion_experience = 42.5f;
        first.balls_count = 9;
        first.alive.fill(true);

        engine.LoadScene(next);
        engine.Frame(0.02);
        EXPECT_FALSE(firstRef) << "the session went with its scene";
        const GameSession& fresh = GameSession::Of(engine.scene());
        EXPECT_FALSE(fresh.companion_object);
        // Only "Game" has a BattleRay to fill the energy; in "Other" it stays 0. The std::string
        // makes this a comparison of text, not of pointers.
        EXPECT_EQ(fresh.energy_left, next == std::string("Game") ? BattleRay::MAX_ENERGY : 0);
        EXPECT_FALSE(fresh.nearPlayer || fresh.nearEnemy || fresh.companion_fighting);
        EXPECT_EQ(fresh.companion_hp, 0);
        EXPECT_EQ(fresh.level, 0);
        EXPECT_EQ(fresh.companion_experience, 0.0f);
        EXPECT_EQ(fresh.balls_count, 0);
        for (bool alive : fresh.alive) EXPECT_FALSE(alive);
    }
}

TEST(GameSession, ASceneWithoutOneIsAnErrorNamingTheScene) {
    Engine engine{QuietConfig(1)};
    engine.RegisterScene("Bare", [](Scene& scene) { scene.CreateObject("Player"); });
    engine.LoadScene("Bare");
    try {
        GameSession::Of(engine.scene());
        // Reached only if Of returns instead of throwing.
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        // The quotes are part of the searched text, so the message must quote the scene's name.
        EXPECT_NE(std::string(e.what()).find("\"Bare\""), std::string::npos) << e.what();
    }
}

namespace {

TEST(SavedRange, StoredValuesBeyondTheirRangeReadBackClamped) {
    struct Case {
        std::string key;
        int stored, read;
    };
    // The bounds follow from the key: Mirri_lvl 51 reads 50, Wobbet_exp 1000 reads 100,
    // Flarn_unlock 7 reads 1. The rows with 17 and 12 are in range and must come back unchanged.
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
        // Several rows share a key, so each value is read back before the next row overwrites it.
        keys.SetInt(c.key, c.stored);
        EXPECT_EQ(ReadSavedKey(keys, c.key), c.read) << c.key << " stored as " << c.stored;
    }
    EXPECT_EQ(ReadSavedKey(keys, "Never_lvl"), 0) << "absent reads as 0";
}

}  // namespace
