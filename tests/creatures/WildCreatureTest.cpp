/*
 * Checks what a single wild creature does: wandering, hopping when stuck, falling out of the
 * world, dying, and fighting a companion. Each test places a creature in a small world, sets its
 * fields or the shared session's by hand, and steps frames. The session links both sides of a
 * fight, holding the companion's hit points, the experience, the energy and the flags for being
 * near an enemy. Replacements can land only on a distant plateau where the test builds no other
 * ground, so their height tells them from the creature under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CreatureWorld.h"
#include "character/CharacterCollider.h"
#include "character/CharacterMotor.h"

namespace {

// Respawns land on a high plateau far from the test's creatures.
struct Wild : testing::Test {
    CreatureWorld w;
    Wild() {
        // Only the first slot of each pair gets a template, the one a respawn copies from.
        for (const WildKind& k : WILD_KINDS) {
            w.spawner->vexlings[size_t(k.slot)] = CreatureWorld::BareWild(std::string(k.tag));
            if (k.otherSlot >= 0)
                w.spawner->vexlings[size_t(k.otherSlot)] =
                    CreatureWorld::BareWild(std::string(k.tag));
        }
        for (int x = 60; x <= 80; ++x)
            for (int z = 60; z <= 80; ++z) w.map->SetBlock(w.stone, x, 70, z);
        // Replacements come around the player: the plateau lies in its square.
        w.player->transform().SetPosition({0, 200, 0});
    }
    static constexpr float FLOOR_TOP = 59.5f;
    // A creature with a capsule and a motor on a stone floor, facing nowhere
    // in particular: standing still, its stuck test makes it hop.
    GameObject& Hopper(bool visible) {
        w.Floor(59, -5, 5, -5, 5);
        Template hopper = CreatureWorld::BareWild("Nibbor");
        // The capture copies the old build function before the assignment replaces it, so base is
        // the bare creature's builder and does not call itself. It runs first, and the capsule and
        // motor are then added to its result.
        hopper.build = [base = hopper.build](GameObject& root) {
            base(root);
            CharacterCollider& c = root.AddComponent<CharacterCollider>();
            c.height = 1;
            c.radius = 0.4f;
            root.AddComponent<CharacterMotor>();
        };
        GameObject& o =
            w.engine.scene().Instantiate(hopper, {0, FLOOR_TOP, 0}, glm::quat(1, 0, 0, 0));
        o.GetComponentInChildren<Visible>(true)->visible = visible;
        // A few frames for the creature to settle on the floor before its height is measured.
        w.Frame(5);
        return o;
    }
    int CountAt(std::string_view tag, bool onPlateau) {
        int n = 0;
        // The plateau's blocks lie at 70, so a replacement stands at 70.5. That value is exact in
        // a float, which makes the comparison by equality sound.
        for (GameObject* o : w.engine.scene().FindGameObjectsWithTag(tag))
            if (!o->destroyPending() && (o->transform().position().y == 70.5f) == onPlateau) ++n;
        return n;
    }
};

TEST_F(Wild, FallingToHeight45IsReplacedAbove45IsNot) {
    // The limit itself counts as fallen: 45.0 is removed, 45.01 stays. These creatures have no
    // motor, so their heights are still as set when they are tested.
    AnimalAI& low = w.Wild("Shadrel", {0, 45.0f, 0});
    AnimalAI& high = w.Wild("Nibbor", {5, 45.01f, 0});
    (void)low;
    (void)high;
    w.Frame();
    EXPECT_EQ(CountAt("Shadrel", false), 0) << "removed at 45";
    EXPECT_EQ(CountAt("Shadrel", true), 1) << "and replaced by its kind";
    EXPECT_EQ(CountAt("Nibbor", false), 1);
    EXPECT_EQ(CountAt("Nibbor", true), 0);
}

TEST_F(Wild, OffScreenCreatureStandsAndHidesItsBar) {
    // Created without the last argument, which is true in the tests that want the creature on
    // screen.
    AnimalAI& ai = w.Wild("Nibbor", {0, 60, 0});
    GameObject& bar = w.engine.scene().CreateObject("Bar", &ai.gameObject());
    ai.bar = bar.ref();
    w.Seconds(10);
    EXPECT_EQ(ai.transform().position(), glm::vec3(0, 60, 0));
    EXPECT_FALSE(bar.activeSelf());
}

TEST_F(Wild, ARestingOrFightingCreatureStandsRatherThanKeepHopping) {
    // Its last wandering frame left a jump asked for; resting off screen, or
    // fighting (a hop lifts its melee area off the companion, which resets
    // both sides' strikes), it stands.
    enum class State { Resting, Melee, Chase };
    struct Case {
        const char* what;
        State state;
    };
    for (const Case c : {Case{"resting", State::Resting}, Case{"in melee", State::Melee},
                         Case{"chasing", State::Chase}}) {
        SCOPED_TRACE(c.what);
        GameObject& o = Hopper(false);
        AnimalAI& ai = *o.GetComponent<AnimalAI>();
        if (c.state != State::Resting) {
            // The companion stands within a strike: a chase only turns it.
            w.StandInCompanion("Zibbit", {0, FLOOR_TOP, 0.8f}, 1);
            ai.fighting = true;
        }
        CharacterMotor& motor = *o.GetComponent<CharacterMotor>();
        // Stands for the jump left over from wandering. The creature has to clear it itself, as
        // checked after the loop.
        motor.inputJump = true;
        w.Frame(50);  // a jump already under way may finish
        float top = 0;
        for (int i = 0; i < 100; ++i) {
            // Written before each frame, so the case stays a melee or a chase whatever the
            // previous frame left in the flag.
            w.game().nearEnemy = c.state == State::Melee;
            w.Frame();
            top = std::max(top, o.transform().position().y - FLOOR_TOP);
        }
        EXPECT_FALSE(motor.inputJump);
        EXPECT_LT(top, 0.05f) << "no hop";
        // The session is shared by all cases, so its flag is cleared, and the creature is
        // destroyed to free the spot for the next.
        ai.fighting = false;
        w.game().nearEnemy = false;
        w.engine.scene().Destroy(o);
        w.Frame();
    }
}

TEST_F(Wild, ThePlayersJumpKeyDoesNotLiftAWanderingCreaturesHops) {
    // A creature on screen that cannot get on hops every second; the same
    // hops with the player's Jump held and without.
    std::vector<float> peaks;
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "Jump held" : "Jump not held");
        // Replaces the input source of the previous case; held is copied into the function, which
        // outlives this pass of the loop.
        w.engine.inputSource = [held](Input& in, int64_t) { in.SetButton("Jump", held); };
        GameObject& o = Hopper(true);
        float top = 0;
        for (int i = 0; i < 200; ++i) {
            w.Frame();
            top = std::max(top, o.transform().position().y - FLOOR_TOP);
        }
        // Without a real hop in both runs the comparison of peaks would hold for two creatures
        // standing still.
        EXPECT_GT(top, 0.5f) << "it hopped";
        peaks.push_back(top);
        w.engine.scene().Destroy(o);
        w.Frame();
    }
    EXPECT_NEAR(peaks[1], peaks[0], 0.05f);
}

TEST_F(Wild, OnScreenCreatureWandersAtTwoBlocksPerSecondWithinThirty) {
    AnimalAI& ai = w.Wild("Nibbor", {0, 60, 0}, 1, true);
    GameObject& bar = w.engine.scene().CreateObject("Bar", &ai.gameObject());
    ai.bar = bar.ref();
    bar.SetActive(false);
    glm::vec3 last = ai.transform().position();
    for (int i = 0; i < 500; ++i) {
        w.Frame();
        glm::vec3 p = ai.transform().position();
        // Two blocks per second over one frame, with a little slack for float rounding.
        EXPECT_LE(glm::length(p - last), 2 * CreatureWorld::DT + 1e-4f);
        last = p;
    }
    EXPECT_GT(glm::length(last - glm::vec3(0, 60, 0)), 1.0f);
    // The goal was drawn within thirty blocks of where the creature stood then, but is measured
    // from where it is now, so some walking is allowed for on top.
    EXPECT_LE(std::abs(ai.rand_pos_x - last.x), 30.0f + 6.0f);
    EXPECT_TRUE(bar.activeSelf()) << "shown on screen";
}

TEST_F(Wild, StuckTestJumpsUnlessBothXAndZMoved) {
    struct Case {
        const char* name;
        glm::vec3 toward;
        bool jumps;
    };
    for (const Case& c :
         {Case{"along z only", {0, 0, 30}, true}, Case{"diagonal", {30, 0, 30}, false},
          Case{"standing", {0, 0, 0}, true}}) {
        SCOPED_TRACE(c.name);
        AnimalAI& ai = w.Wild("Nibbor", {0.5f, 60, 0.5f}, 1, true);
        // Keeps the creature from drawing a new goal during the test, so it moves only in the
        // direction of the case.
        ai.wanderTimeLeft = 100;
        ai.wanderGoal = ai.transform().position() + c.toward;
        ai.stuckTestSeconds = 0;
        ai.pos_x = 0;
        ai.pos_z = 0;
        w.Seconds(AnimalAI::STUCK_TEST_SECONDS);
        if (c.jumps) {
            // The jump is stamped 0.3 seconds ahead of the present time, not with the time itself.
            EXPECT_NEAR(ai.jumpPressedTime, w.Now() + 0.3, 1e-3);
            EXPECT_TRUE(ai.afterJump);
        } else {
            // The value the field holds as long as no jump has been asked for.
            EXPECT_EQ(ai.jumpPressedTime, -100.0f);
        }
        EXPECT_NEAR(ai.stuckTestSeconds, 0, 1e-3) << "tested after one second";
        w.engine.scene().Destroy(ai.gameObject());
        w.Frame();
    }
}

// One death and its expected outcome. The rows that gain anything fit 40 times the wild level over
// the companion's: 6 against 3 gives 80, 1 against 4 gives 10, equal levels give 40. A saved level
// of 50 gives nothing. A death costs one energy, and at 0 it stays at 0.
struct DeathCase {
    const char* name;
    int wildLevel, companionLevel, levelKey, energyBefore;
    float gained;
    int energyAfter;
};

TEST_F(Wild, DeathRewardsTheCompanionCostsEnergyAndRespawnsTheKind) {
    const DeathCase cases[] = {
        {"level 6 against 3", 6, 3, 3, 5, 80, 4}, {"level 1 against 4", 1, 4, 4, 3, 10, 2},
        {"equal levels", 7, 7, 7, 1, 40, 0},      {"key at 50", 9, 50, 50, 2, 0, 1},
        {"no energy left", 2, 2, 2, 0, 40, 0},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Far from the creature, so no melee starts and the hit points set below are the only
        // cause of death.
        w.StandInCompanion("Leafro", {30, 60, 30}, c.companionLevel);
        w.engine.keys.SetInt("Leafro_lvl", c.levelKey);
        w.game().companion_experience = 10;
        w.game().nearEnemy = w.game().companion_fighting = true;
        w.game().energy_left = c.energyBefore;
        AnimalAI& ai = w.Wild("Pukich", {0, 60, 0}, c.wildLevel);
        ai.HP = 0;
        w.Frame();
        // The experience starts at 10, so the first row ends at 90; the reward is added to it, not
        // put in its place.
        EXPECT_FLOAT_EQ(w.game().companion_experience, 10 + c.gained);
        EXPECT_EQ(w.game().energy_left, c.energyAfter);
        EXPECT_FALSE(w.game().nearEnemy);
        EXPECT_FALSE(w.game().companion_fighting);
        EXPECT_EQ(CountAt("Pukich", false), 0);
        EXPECT_EQ(CountAt("Pukich", true), 1);
        // The replacement and the companion are removed, because the next case again expects
        // exactly one Pukich on the plateau.
        for (GameObject* o : w.engine.scene().FindGameObjectsWithTag("Pukich"))
            w.engine.scene().Destroy(*o);
        w.engine.scene().Destroy(*w.game().companion_object);
        w.Frame();
    }
}

TEST_F(Wild, DeathWithoutCompanionGivesNoExperienceButARespawn) {
    w.game().companion_experience = 10;
    // The reward must depend on a companion being there, not on this level, which is still set.
    w.game().level = 3;  // left over from a companion that is gone
    AnimalAI& ai = w.Wild("Brawlo", {0, 60, 0}, 5);
    // Below zero counts as dead just as zero does.
    ai.HP = -20;
    w.Frame();
    EXPECT_EQ(w.game().companion_experience, 10);
    EXPECT_EQ(CountAt("Brawlo", true), 1);
    w.Frame(5);
    EXPECT_EQ(CountAt("Brawlo", true), 1) << "one replacement only";
}

TEST_F(Wild, DyingWhileFallingOutIsReplacedOnceWithoutReward) {
    // Both the fall-out and the death would replace it; one creature leaves,
    // so one comes back, and leaving by falling gives nothing.
    w.StandInCompanion("Zibbit", {30, 60, 30}, 1);
    w.game().companion_experience = 10;
    w.game().energy_left = 5;
    AnimalAI& ai = w.Wild("Nibbor", {0, 60, 0}, 3);
    // Moved below 45 and killed before the same frame, so that both reasons for a replacement
    // apply at once.
    ai.transform().SetPosition({0, 44, 0});
    ai.HP = 0;
    w.Frame();
    EXPECT_EQ(CountAt("Nibbor", true), 1);
    EXPECT_EQ(CountAt("Nibbor", false), 0);
    EXPECT_EQ(w.game().companion_experience, 10);
    EXPECT_EQ(w.game().energy_left, 5);
}

// A creature engaged in melee with a stand-in companion standing in its
// trigger area; strikes show as drops of the companion's hit points.
struct Melee : Wild {
    AnimalAI* ai = nullptr;
    CompanionAI* companion = nullptr;
    std::vector<double> strikes;
    int lastHp = 0;

    void SetUp() override {
        ai = &w.Wild("Shadrel", {0, 60, 0}, 10);
        companion = &w.StandInCompanion("Zibbit", {0.5f, 60, 0.5f}, 1);
        // A wild creature engages only the companion that targets it, so without this line no
        // fight would start.
        companion->currentEnemy = ai->gameObject().ref();
        // Enough hit points to outlast any test here; lastHp starts equal so that the first frame
        // is not taken for a strike.
        w.game().companion_hp = lastHp = 100000;
    }
    void Run(double seconds) {
        // Adding a half rounds to the nearest frame count, since the division may come out just
        // below a whole number.
        for (int i = 0; i < int(seconds / CreatureWorld::DT + 0.5); ++i) {
            w.Frame();
            // A strike is noted at the end of the frame it fell in, so its time can be late by up
            // to one frame.
            if (w.game().companion_hp != lastHp) strikes.push_back(w.Now());
            lastHp = w.game().companion_hp;
        }
    }
};

TEST_F(Melee, StrikesEveryTwoAndAHalfSecondsAfterATwoSecondWindUp) {
    const double start = w.Now();
    Run(0.1);
    EXPECT_TRUE(ai->fighting);
    EXPECT_TRUE(w.game().nearEnemy);
    // Brings the total to 7.7 seconds. Strikes fall at 2.0, 4.5 and 7.0, and the next would come
    // at 9.5.
    Run(7.6);
    ASSERT_EQ(strikes.size(), 3u);
    for (size_t i = 0; i < strikes.size(); ++i)
        EXPECT_NEAR(strikes[i] - start, 2.0 + 2.5 * double(i), 0.05) << "strike " << i;
    // Level 10 against level 1: r x 10 for r in [1, 11).
    EXPECT_LE(100000 - w.game().companion_hp, 300);
    // Three strikes with r from 1 to 10 cost 10 to 100 each, which makes 30 to 300 in all.
    EXPECT_GE(100000 - w.game().companion_hp, 30);
}

TEST_F(Melee, LeavingTheAreaStopsTheAttackAndReturningWindsUpAgain) {
    // Half of the two-second wind-up, so no strike has fallen when the companion leaves.
    Run(1.0);
    companion->transform().SetPosition({20, 60, 20});
    // Long enough for the rest of the wind-up and a strike, had leaving the area not stopped the
    // attack.
    Run(4.0);
    EXPECT_TRUE(strikes.empty()) << "no strike while chasing";
    EXPECT_FALSE(w.game().nearEnemy);
    EXPECT_TRUE(ai->fighting) << "still engaged";
    EXPECT_GT(ai->transform().position().x, 5.0f) << "chases the companion";
    companion->transform().SetPosition(ai->transform().position());
    const double back = w.Now();
    // Just over a full wind-up. Had the first second been kept, the strike would come after one
    // second instead of two.
    Run(2.2);
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_NEAR(strikes[0] - back, 2.0, 0.06);
}

TEST_F(Melee, AnyCreatureNotTargetedDoesNotEngage) {
    // Stands as close to the companion as the first creature does, but is not its target.
    AnimalAI& other = w.Wild("Nibbor", {0.2f, 60, 0.2f}, 10);
    Run(3);
    EXPECT_FALSE(other.fighting);
    EXPECT_TRUE(ai->fighting);
}

TEST_F(Melee, CompanionGoneDisengages) {
    Run(0.5);
    // Half a second into the wind-up, which would end in a strike at two seconds.
    w.engine.scene().Destroy(companion->gameObject());
    Run(3);
    EXPECT_FALSE(ai->fighting);
    EXPECT_FALSE(ai->attacking);
    // The wind-up under way still ends in its strike; the next cycle stops.
    EXPECT_LE(strikes.size(), 1u);
    // Another three seconds, longer than a whole cycle of 2.5, would show an attack that was still
    // repeating.
    Run(3);
    EXPECT_LE(strikes.size(), 1u);
}

TEST_F(Wild, PukichShowsAtMostTwoFlashesDuringTheWindUp) {
    AnimalAI& ai = w.Wild("Pukich", {0, 60, 0}, 1);
    for (int i = 0; i < 4; ++i) {
        GameObject& g = w.engine.scene().CreateObject("Gazik", &ai.gameObject());
        g.SetActive(false);
        // The creature holds references to four puffs and turns them on and off itself; they start
        // hidden so that any shown are its own doing.
        ai.gasPuffs[size_t(i)] = g.ref();
    }
    CompanionAI& c = w.StandInCompanion("Zibbit", {0.5f, 60, 0.5f}, 1);
    c.currentEnemy = ai.gameObject().ref();
    w.game().companion_hp = 100000;
    auto shown = [&] {
        int n = 0;
        for (auto& g : ai.gasPuffs) n += g->activeSelf();
        return n;
    };
    // Half-way through the wind-up. The later wait brings the total to 2.2 seconds, after the
    // strike at 2.0, when all puffs must be hidden again.
    w.Seconds(1.0);
    EXPECT_GE(shown(), 1);
    EXPECT_LE(shown(), 2);
    w.Seconds(1.2);  // past the strike
    EXPECT_EQ(shown(), 0);
}

}  // namespace
