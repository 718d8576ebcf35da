/*
 * Plays the battle rules in simulated time: energy, the targeting ray, thrown balls, spell bolts
 * and ball pickups. A test sets the shared state in w.game() or the stored keys, presses a button
 * or places objects, lets frames run, and then reads the state, the components and the messages
 * shown. Presses take two frames each, which counts toward the times measured. Cases that share
 * one world inside a loop must undo what they placed, or it leaks into the next case.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BattlePlayer.h"
#include "creatures/BallThrower.h"
#include "creatures/BattleRay.h"
#include "creatures/BattleRayView.h"
#include "creatures/SpellBolt.h"
#include "engine/Camera.h"
#include "scenes/CreatureScreens.h"
#include "ui/UiText.h"

namespace {

// The battle player in a test fixture, with its battle and throwing components.
struct Battle : testing::Test, BattlePlayer {
    // Base classes are built before these members, so the BattlePlayer constructor has already
    // added both components and run a frame when they are looked up.
    BattleRay* ai = w.player->GetComponent<BattleRay>();
    BallThrower* thrower = w.player->GetComponent<BallThrower>();

    // False for an empty reference as well as for a hidden object, so a negative check alone does
    // not prove that the object exists.
    bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
};

TEST_F(Battle, EnergyComesBackOnePointEverySeventyFiveSeconds) {
    EXPECT_EQ(w.game().energy_left, 5);
    w.game().energy_left = 4;
    // 74.9 s and then 0.15 s more bracket the 75 s mark: nothing at 74.9, the point at 75.05.
    w.Seconds(74.9);
    EXPECT_EQ(w.game().energy_left, 4);
    w.Seconds(0.15);
    EXPECT_EQ(w.game().energy_left, 5);
    EXPECT_EQ(ai->time_respawn_energy, -100.0f) << "idle when full";

    w.game().energy_left = 0;
    // 370 s holds four full periods, ending at 75, 150, 225 and 300 s, with 70 s of the fifth
    // gone. The 6 s that follow reach 376 and pass 375, so time must carry over from one point to
    // the next.
    w.Seconds(4 * 75 + 70);
    EXPECT_EQ(w.game().energy_left, 4);
    w.Seconds(6);
    EXPECT_EQ(w.game().energy_left, 5);
}

TEST_F(Battle, ARefillWhileCountingLeavesTheTimerIdle) {
    w.game().energy_left = 2;
    w.Seconds(30);
    w.game().energy_left = 5;  // the bag's energy offer
    // The full count has to be seen by a frame before energy drops again. A countdown kept from
    // before would have about 45 s left and would pay its point well inside the next 74.9 s.
    w.Frame();
    EXPECT_EQ(ai->time_respawn_energy, -100.0f);
    w.game().energy_left = 4;
    w.Seconds(74.9);
    EXPECT_EQ(w.game().energy_left, 4) << "a fresh 75 s";
}

TEST_F(Battle, NoEnergyShowsTheMessageForAboutTwoSecondsAndCastsNoRay) {
    AnimalAI& wild = w.Wild("Shadrel", {0, 60, 10});
    CompanionAI& c = w.StandInCompanion("Zibbit", {3, 60, 0}, 1);
    w.game().energy_left = 0;
    Press("AttackRay");
    EXPECT_TRUE(Shown(ai->text_energy));
    EXPECT_FALSE(c.currentEnemy);
    w.Seconds(1.0);
    Press("AttackRay");  // restarts the 1.8 s
    // By now about 2.7 s have passed since the first press, beyond its own 1.8 s, so the message
    // can only be up because the second press restarted the time. Another 0.2 s brings the second
    // press to about 1.9 s and ends it.
    w.Seconds(1.7);
    EXPECT_TRUE(Shown(ai->text_energy));
    w.Seconds(0.2);
    EXPECT_FALSE(Shown(ai->text_energy));
    (void)wild;
}

TEST_F(Battle, TheRayPicksAWildCreatureWithin200) {
    struct Case {
        const char* name;
        const char* tag;
        float distance;
        bool picked;
    };
    // Parked at x 3, off the line of the ray, so that it does not stand in front of the target;
    // only the last case moves it onto the line.
    CompanionAI& c = w.StandInCompanion("Zibbit", {3, 60, 0}, 1);
    for (const Case& k :
         {Case{"wild at 150", "Nibbor", 150, true}, Case{"wild at 250", "Nibbor", 250, false},
          Case{"the companion itself", "Zibbit", 20, false}}) {
        SCOPED_TRACE(k.name);
        // The pick and the fighting flag outlast a case; without clearing them, the hit at 150
        // would still be there when the miss at 250 is checked.
        c.currentEnemy.reset();
        w.game().companion_fighting = false;
        GameObject* hit = nullptr;
        if (std::string(k.tag) == "Zibbit") {
            c.transform().SetPosition({0, 61, k.distance});
        } else {
            hit = &w.Wild(k.tag, {0, 61, k.distance}).gameObject();
        }
        Press("AttackRay");
        // For the companion's own case `hit` stays null, and the pick is expected to be null too.
        EXPECT_EQ(c.currentEnemy.get(), k.picked ? hit : nullptr);
        EXPECT_EQ(w.game().companion_fighting, k.picked);
        // A creature left standing at 150 would be picked in the next case, which expects nothing
        // within reach.
        if (hit) w.engine.scene().Destroy(*hit);
        c.transform().SetPosition({3, 60, 0});
        w.Frame();
    }
    EXPECT_EQ(w.game().energy_left, 5) << "the ray spends no energy";
}

TEST_F(Battle, TheRayStopsAtBlocksBetweenThePlayerAndTheCreature) {
    // The ray leaves the eye at (0, 61.5, 0) along +z.
    CompanionAI& c = w.StandInCompanion("Zibbit", {3, 60, 0}, 1);
    struct Case {
        const char* what;
        int wallY;  // a stone wall two high across the ray at z 30; none below 0
        bool picked;
    };
    // A block reaches half a unit either side of its whole-number position. Rows 61 and 62
    // therefore cover heights 60.5 to 62.5, across the ray at 61.5, while rows 58 and 59 end at
    // 59.5, two units under it.
    for (const Case k : {Case{"open view", -1, true}, Case{"a hill in the way", 61, false},
                         Case{"a wall below the line", 58, true}}) {
        c.currentEnemy.reset();
        w.game().companion_fighting = false;
        if (k.wallY >= 0)
            for (int y : {k.wallY, k.wallY + 1}) w.Floor(y, -3, 3, 30, 30);
        GameObject& wild = w.Wild("Nibbor", {0, 61, 80}).gameObject();
        Press("AttackRay");
        EXPECT_EQ(c.currentEnemy.get(), k.picked ? &wild : nullptr) << k.what;
        w.engine.scene().Destroy(wild);
        // Setting null blocks takes the wall away again, so that the third case meets only its own
        // lower wall.
        if (k.wallY >= 0)
            for (int y : {k.wallY, k.wallY + 1})
                for (int x = -3; x <= 3; ++x) w.map->SetBlock(nullptr, x, y, 30);
        w.Frame();
    }
}

TEST_F(Battle, AThrownBallLandsOnTheGroundAndStaysThere) {
    w.Floor(57, -10, 10, -10, 40);  // top at 57.5, below the hand
    Press("Kaptoball");
    GameObject* ball = w.engine.scene().FindWithTag("KaptoBall");
    ASSERT_NE(ball, nullptr);
    w.Seconds(2);
    // The position is that of the ball's centre, so at rest it lies one radius above the floor's
    // top.
    const glm::vec3 rest = ball->transform().position();
    EXPECT_NEAR(rest.y, 57.5f + ThrownBall::RADIUS, 0.05f) << "on the floor, not in it";
    EXPECT_GT(rest.z, 1.0f) << "it flew first";
    // Two seconds and one more stay within the four that a thrown ball lasts, so the pointer still
    // leads to a live ball. The comparison is exact: a resting ball may not creep at all.
    w.Seconds(1);
    EXPECT_EQ(ball->transform().position(), rest);
}

TEST_F(Battle, ABallWhoseGroundIsDugAwayFallsOnToTheNext) {
    w.Floor(57, -10, 10, -10, 40);
    w.Floor(54, -10, 10, -10, 40);  // top at 54.5
    Press("Kaptoball");
    GameObject* ball = w.engine.scene().FindWithTag("KaptoBall");
    ASSERT_NE(ball, nullptr);
    w.Seconds(1.5);
    const glm::vec3 rest = ball->transform().position();
    ASSERT_NEAR(rest.y, 57.5f + ThrownBall::RADIUS, 0.05f);
    // Rounding to the nearest whole number finds the block under the ball, since block n spans n -
    // 0.5 to n + 0.5: a ball at z 6.4 lies on block 6.
    w.Put(nullptr, int(std::nearbyint(rest.x)), 57, int(std::nearbyint(rest.z)));
    w.Seconds(1);
    EXPECT_NEAR(ball->transform().position().y, 54.5f + ThrownBall::RADIUS, 0.05f)
        << "not hanging where its block was";
}

TEST_F(Battle, AThrownBallThatMeetsAWallDropsToItsFoot) {
    w.Floor(57, -10, 10, -10, 40);
    // Rows 58 to 63 stand directly on the floor at 57 and reach up to 63.5, above the height of
    // the throw, so the ball meets the face and cannot pass over it.
    for (int y = 58; y <= 63; ++y) w.Floor(y, -10, 10, 6, 6);  // its face at z 5.5
    Press("Kaptoball");
    GameObject* ball = w.engine.scene().FindWithTag("KaptoBall");
    ASSERT_NE(ball, nullptr);
    w.Seconds(2);
    const glm::vec3 rest = ball->transform().position();
    EXPECT_NEAR(rest.y, 57.5f + ThrownBall::RADIUS, 0.05f) << "on the floor, not on the wall";
    EXPECT_NEAR(rest.z, 5.5f - ThrownBall::RADIUS, 0.05f) << "at the wall's foot";
}

TEST_F(Battle, NoRayInMeleeOrWithoutACompanion) {
    AnimalAI& wild = w.Wild("Nibbor", {0, 61, 20});
    Press("AttackRay");  // no companion: nothing to do, nothing breaks
    EXPECT_FALSE(w.game().companion_fighting);
    CompanionAI& c = w.StandInCompanion("Zibbit", {3, 60, 0}, 1);
    // While nearEnemy is set the press picks nothing; once it is cleared, the same press picks the
    // same creature, so melee alone held the ray back.
    w.game().nearEnemy = true;
    Press("AttackRay");
    EXPECT_FALSE(c.currentEnemy);
    w.game().nearEnemy = false;
    Press("AttackRay");
    EXPECT_EQ(c.currentEnemy.get(), &wild.gameObject());
}

// Every press of the ray is recorded for the HUD; one that does nothing
// says why in one line, shown for about two seconds.
TEST_F(Battle, EachPressSaysWhatTheRayDidAndWhyNothingHappened) {
    using Outcome = BattleRay::RayOutcome;
    struct Case {
        const char* what;
        bool companion, melee;
        int energy;
        const char* wildTag;  // the creature on the line of sight, if any
        Outcome outcome;
        const char* line;  // the HUD line; empty: none shown
    };
    // The row without energy has an empty line because the separate energy message speaks for it,
    // which the loop checks through text_energy.
    const Case cases[] = {
        {"no companion fielded", false, false, 5, "Nibbor", Outcome::NoCompanion,
         "No companion out: open the Bag and pick one."},
        {"no energy", true, false, 0, "Nibbor", Outcome::NoEnergy, ""},
        {"companion in melee", true, true, 5, "Nibbor", Outcome::Fighting,
         "Your companion is already fighting."},
        {"nothing in range", true, false, 5, nullptr, Outcome::Missed, "Nothing in range."},
        {"the companion itself", true, false, 5, "Zibbit", Outcome::OwnCompanion,
         "That is your own companion."},
        {"a wild creature", true, false, 5, "Nibbor", Outcome::Targeted, ""},
    };
    GameObject* line = ai->text_ray.get();
    ASSERT_NE(line, nullptr);
    int presses = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GameObject* wild = nullptr;
        CompanionAI* c = nullptr;
        if (k.companion) c = &w.StandInCompanion("Zibbit", {3, 60, 0}, 1);
        // In the row for the companion itself no wild creature is made; the companion is moved
        // onto the line of sight instead, and `wild` stays null.
        if (k.wildTag && std::string(k.wildTag) == "Zibbit" && c)
            c->transform().SetPosition({0, 61, 20});
        else if (k.wildTag)
            wild = &w.Wild(k.wildTag, {0, 61, 20}).gameObject();
        w.game().energy_left = k.energy;
        w.game().nearEnemy = k.melee;
        Press("AttackRay");
        ++presses;
        // The count runs on over all cases and rises for presses that did nothing as well, so
        // `presses` is not reset in the loop.
        EXPECT_EQ(ai->lastShot.count, presses);
        EXPECT_EQ(ai->lastShot.outcome, k.outcome);
        // Only a targeted shot names a target; the other outcomes leave it empty, even with a wild
        // creature standing on the line.
        EXPECT_EQ(ai->lastShot.target.get(), k.outcome == Outcome::Targeted ? wild : nullptr);
        const bool saysSomething = k.line[0] != 0;
        EXPECT_EQ(line->activeSelf(), saysSomething);
        if (saysSomething) {
            EXPECT_EQ(line->GetComponent<UiText>()->text, k.line);
        }
        EXPECT_EQ(Shown(ai->text_energy), k.energy == 0);
        w.Seconds(2.0);
        EXPECT_FALSE(line->activeSelf()) << "the line goes after about two seconds";
        // Game state outlives the loop body. The flags, the creature, the companion and the game's
        // reference to it are cleared here so that the next row starts from its own setup alone.
        w.game().nearEnemy = false;
        w.game().companion_fighting = false;
        if (wild) w.engine.scene().Destroy(*wild);
        if (c) {
            w.game().companion_object.reset();
            w.engine.scene().Destroy(c->gameObject());
        }
        w.Frame();
    }
}

// The beam shows for a moment from the hand to where the ray ended; the
// picked creature is bracketed while the companion heads for it.
TEST_F(Battle, TheBeamFadesAndTheMarkerFramesThePickedCreature) {
    w.StandInCompanion("Zibbit", {3, 60, 0}, 1);
    AnimalAI& wild = w.Wild("Nibbor", {0, 61, 20});
    Press("AttackRay");
    ASSERT_EQ(ai->lastShot.outcome, BattleRay::RayOutcome::Targeted);
    const glm::vec2 screen{1280, 720};
    Camera* lens = camera->GetComponent<Camera>();
    // The player's camera object may come without a Camera component; one is needed to project
    // world points onto the screen.
    if (!lens) lens = &camera->AddComponent<Camera>();
    const CameraView view = ComputeCameraView(*lens, screen);
    const double t0 = ai->lastShot.time;

    // Compose is handed the time to draw, so the fade can be sampled at chosen moments from one
    // recorded shot without running frames. The view can be reused because nothing moves in
    // between.
    BattleRayView::Picture now = BattleRayView::Compose(ai->lastShot, t0, view, 1.0f);
    ASSERT_TRUE(now.beam);
    EXPECT_NEAR(now.beamAlpha, 1.0f, 1e-6);
    const glm::vec2 aim = *WorldToScreen(view, ai->lastShot.to);
    EXPECT_EQ(now.beam->second, aim);
    // Screen y grows downward, so a start beyond 360 of 720 lies in the lower half.
    EXPECT_GT(now.beam->first.y, screen.y / 2) << "from low on the screen, as from a hand";
    ASSERT_TRUE(now.marker);
    const glm::vec3 feet = wild.transform().position();
    EXPECT_TRUE(now.marker->Contains(*WorldToScreen(view, feet + glm::vec3(0, 0.6f, 0))));
    // This point is (640, 560), 200 below the middle, and must fall outside a frame that fits the
    // creature.
    EXPECT_FALSE(now.marker->Contains(screen / 2.0f + glm::vec2(0, 200)))
        << "a frame around the creature, not the screen";

    BattleRayView::Picture later =
        BattleRayView::Compose(ai->lastShot, t0 + BattleRayView::BEAM_SECONDS / 2, view, 1.0f);
    // Halfway through its time the beam is still drawn but clearly weaker, and at exactly
    // BEAM_SECONDS it is gone: the end of the span is not part of it. The marker ends the same way
    // at MARK_SECONDS, but is still up after a full second.
    ASSERT_TRUE(later.beam);
    EXPECT_LT(later.beamAlpha, 0.75f);
    EXPECT_FALSE(
        BattleRayView::Compose(ai->lastShot, t0 + BattleRayView::BEAM_SECONDS, view, 1.0f).beam);
    EXPECT_TRUE(BattleRayView::Compose(ai->lastShot, t0 + 1.0, view, 1.0f).marker);
    EXPECT_FALSE(
        BattleRayView::Compose(ai->lastShot, t0 + BattleRayView::MARK_SECONDS, view, 1.0f).marker);
    // At 0.1 s the marker's time has not run out, so only the loss of the creature can hide it.
    w.engine.scene().Destroy(wild.gameObject());
    w.Frame();
    EXPECT_FALSE(BattleRayView::Compose(ai->lastShot, t0 + 0.1, view, 1.0f).marker)
        << "no marker once the creature is gone";
}

TEST_F(Battle, TheCompanionIsNearWhileInsideThePlayersArea) {
    CompanionAI& c = w.StandInCompanion("Gobbun", {1, 60, 1}, 1);
    w.Frame(2);
    EXPECT_TRUE(w.game().nearPlayer);
    // The first place is about 1.4 units from the player across the ground, this one about 14.1.
    c.transform().SetPosition({10, 60, 10});
    w.Frame();
    EXPECT_FALSE(w.game().nearPlayer);
}

// A flying spell on an owner of tag `owner`, shown at once, aimed at `victim`.
struct Spell : Battle {
    // Both pointers are set by Make and replaced by its next call; the tests reach the owner
    // through the spell's parent, so they destroy it before making another.
    GameObject* spell = nullptr;
    SpellBolt* bolt = nullptr;
    // Makes an owner with the spell as its child, a trigger sphere held one unit up and half a
    // unit ahead. Aiming is left to the test, which sets the companion's currentEnemy or, for a
    // wild owner, puts a companion out.
    void Make(const std::string& owner, glm::vec3 ownerAt) {
        GameObject& o = w.engine.scene().CreateObject(owner);
        o.SetTag(owner);
        o.transform().SetPosition(ownerAt);
        // The component is there to hold currentEnemy for the bolt; switched off, it does not move
        // the owner or fight on its own.
        if (IsCompanionTag(owner)) o.AddComponent<CompanionAI>().SetEnabled(false);
        spell = &w.engine.scene().CreateObject("Spell", &o);
        spell->transform().localPosition = {0, 1, 0.5f};
        Collider& c = spell->AddComponent<Collider>();
        c.shape = Collider::Shape::Sphere;
        c.radius = 0.25f;
        c.isTrigger = true;
        bolt = &spell->AddComponent<SpellBolt>();
        // The owner is set before the frame below, so it is known when the bolt first runs.
        bolt->ownerObject = o.ref();
        w.Frame();
    }
};

TEST_F(Spell, ACompanionSpellIsSpentOnBrawloAndPukichOnly) {
    struct Case {
        const char* victim;
        bool spent;
    };
    for (const Case& k : {Case{"Brawlo", true}, Case{"Pukich", true}, Case{"Shadrel", false}}) {
        SCOPED_TRACE(k.victim);
        Make("Flarnet", {0, 60, 0});
        auto* owner = spell->transform().parent()->gameObject().GetComponent<CompanionAI>();
        AnimalAI& victim = w.Wild(k.victim, {0, 60, 3});
        owner->currentEnemy = victim.gameObject().ref();
        bool touched = false;
        // The bolt starts at z 0.5 and flies 4 units a second, so the 2.5 units to z 3 take about
        // 0.63 s; with 0.3 s to retire, it is done before the 1.2 s end.
        for (int i = 0; i < 60; ++i) {  // 1.2 s: it reaches the victim within 0.7 s
            w.Frame();
            // Gathered over the frames, because the flag need not still be set when the loop ends.
            touched |= bolt->in_collider;
        }
        EXPECT_EQ(touched, k.spent);
        EXPECT_EQ(spell->activeSelf(), !k.spent) << "retired 0.3 s after the touch";
        if (k.spent) {
            // Showing a retired spell again must also return it to its starting offset, or the
            // next cast would begin where the last one ended.
            spell->SetActive(true);
            EXPECT_EQ(spell->transform().localPosition, glm::vec3(0, 1, 0.5f))
                << "back at its owner";
        }
        w.engine.scene().Destroy(spell->transform().parent()->gameObject());
        w.engine.scene().Destroy(victim.gameObject());
        w.Frame();
    }
}

TEST_F(Spell, ASpentSpellRetiresThreeTenthsOfASecondAfterTheTouchAtAnyFrameRate) {
    constexpr double RETIRE_SECONDS = 0.3;  // the rule, not the code's constant
    for (const double dt : {CreatureWorld::DT, 1.0 / 144}) {
        SCOPED_TRACE("frame " + std::to_string(dt));
        Make("Flarnet", {0, 60, 0});
        auto* owner = spell->transform().parent()->gameObject().GetComponent<CompanionAI>();
        AnimalAI& victim = w.Wild("Brawlo", {0, 60, 3});
        owner->currentEnemy = victim.gameObject().ref();
        double touched = -1, retired = -1;
        // Stops at the first hidden frame, or after two simulated seconds whatever the frame
        // length, so that a spell that never retires fails the checks below instead of hanging the
        // test.
        for (int i = 0; i < int(2 / dt) && retired < 0; ++i) {
            w.engine.Frame(dt);
            if (touched < 0 && bolt->in_collider) touched = w.Now();
            if (!spell->activeSelf()) retired = w.Now();
        }
        ASSERT_GE(touched, 0) << "it reaches the victim";
        ASSERT_GE(retired, 0);
        // Counted in whole frames from the start of the one that touched.
        EXPECT_GE(retired - touched, RETIRE_SECONDS - dt - 1e-4);
        EXPECT_LE(retired - touched, RETIRE_SECONDS + 1e-4);
        w.engine.scene().Destroy(spell->transform().parent()->gameObject());
        w.engine.scene().Destroy(victim.gameObject());
        w.Frame();
    }
}

TEST_F(Spell, AWildSpellFliesToTheCompanionAndStaysWithoutOne) {
    Make("Aero", {0, 60, 0});
    const glm::vec3 rest = spell->transform().position();
    w.Seconds(1);
    EXPECT_EQ(spell->transform().position(), rest);
    // The companion stands at z 10, too far to be reached in one second, so the distance covered
    // measures the speed alone: 4 units.
    w.StandInCompanion("Wobbet", {0, 60, 10}, 1);
    w.Seconds(1);
    EXPECT_NEAR(spell->transform().position().z, rest.z + 4, 0.1f);
}

TEST_F(Battle, FirstStartGrantsFiveBallsAndLaterStartsReadThemBack) {
    EXPECT_EQ(w.game().balls_count, 5);
    EXPECT_EQ(w.engine.keys.GetInt("First_Time"), 1);
    EXPECT_EQ(w.engine.keys.GetInt("Balls"), 5);
    w.engine.keys.SetInt("Balls", 7);
    // The fixture's first frame was the first start. A second thrower stands for a later one: it
    // must read the stored 7 and not grant five again.
    w.player->AddComponent<BallThrower>();
    w.Frame();
    EXPECT_EQ(w.game().balls_count, 7);
}

TEST_F(Battle, AThrowSpendsABallAndCoolsDownThreeSeconds) {
    Press("Kaptoball");
    EXPECT_EQ(w.game().balls_count, 4);
    EXPECT_EQ(w.engine.keys.GetInt("Balls"), 4);
    EXPECT_FALSE(Shown(thrower->ballReadyIndicator));
    ASSERT_EQ(w.Count("KaptoBall"), 1u);
    w.Seconds(1);
    Press("Kaptoball");
    EXPECT_EQ(w.game().balls_count, 4) << "in the cool-down";
    EXPECT_EQ(w.Count("KaptoBall"), 1u);
    // About 3.2 s have passed since the throw, beyond the 3 s cool-down; one more second takes the
    // first ball past its 4 s.
    w.Seconds(2.1);
    EXPECT_TRUE(Shown(thrower->ballReadyIndicator));
    w.Seconds(1);
    EXPECT_EQ(w.Count("KaptoBall"), 0u) << "gone after 4 s";
}

TEST_F(Battle, AThrownBallFliesAlongTheView) {
    camera->transform().localRotation = EulerDegrees(0, 90, 0);  // toward +x
    Press("Kaptoball");
    GameObject* ball = w.engine.scene().FindWithTag("KaptoBall");
    ASSERT_NE(ball, nullptr);
    const glm::vec3 from = ball->transform().position();
    w.Seconds(0.5);
    const glm::vec3 d = ball->transform().position() - from;
    // A speed of 14 along the view for half a second gives 7 units.
    EXPECT_NEAR(d.x, 14 * 0.5f, 0.4f);
    EXPECT_NEAR(d.z, 0.0f, 0.05f);
    EXPECT_LT(d.y, 0.0f) << "falls";
}

TEST_F(Battle, WithoutBallsThePressShowsTheMessageOnlyAfterTheCoolDown) {
    w.game().balls_count = 1;
    Press("Kaptoball");
    EXPECT_EQ(w.game().balls_count, 0);
    w.Seconds(1);
    Press("Kaptoball");
    EXPECT_FALSE(Shown(thrower->outOfBallsText)) << "cool-down: nothing at all";
    w.Seconds(2.1);
    // The cool-down from the last ball is over by now, so this press does get an answer. The
    // message is up after 1.7 s and gone 0.2 s later, while the indicator stays off because the
    // count is zero.
    Press("Kaptoball");
    EXPECT_TRUE(Shown(thrower->outOfBallsText));
    w.Seconds(1.7);
    EXPECT_TRUE(Shown(thrower->outOfBallsText));
    w.Seconds(0.2);
    EXPECT_FALSE(Shown(thrower->outOfBallsText));
    EXPECT_FALSE(Shown(thrower->ballReadyIndicator));
}

TEST_F(Battle, StoredBallsOutOfRangeAndTheReadyIndicatorFollowTheCount) {
    struct Case {
        int stored, balls;
        bool ready;
    };
    // Stored counts are brought into 0 to 1,000,000: -5 becomes 0 and 2147483647 becomes
    // 1,000,000.
    for (const Case c : {Case{-5, 0, false}, Case{0, 0, false}, Case{2147483647, 1'000'000, true},
                         Case{3, 3, true}}) {
        w.engine.keys.SetInt("Balls", c.stored);
        // The stored count is read when a thrower starts, so each case needs a new one, given the
        // shared indicator before its first frame.
        BallThrower& t = w.player->AddComponent<BallThrower>();
        t.ballReadyIndicator = thrower->ballReadyIndicator;
        w.Frame();
        EXPECT_EQ(w.game().balls_count, c.balls) << c.stored;
        EXPECT_EQ(Shown(thrower->ballReadyIndicator), c.ready) << c.stored;
        // Switched off so that throwers from earlier cases do not go on acting on the shared
        // indicator.
        t.SetEnabled(false);
    }
}

TEST_F(Battle, TheHandPicksUpBallsForFive) {
    w.game().balls_count = 0;
    w.engine.scene().Instantiate({"Pickup",
                                  [](GameObject& o) {
                                      Collider& c = o.AddComponent<Collider>();
                                      c.isTrigger = true;
                                      o.AddComponent<Balls>();
                                  }},
                                 {10, 60, 10}, glm::quat(1, 0, 0, 0));
    w.Frame(3);
    EXPECT_EQ(w.game().balls_count, 0) << "out of reach";
    // Brings the player to the pickup, which lies half a unit above the new position and so comes
    // within reach.
    w.player->transform().SetPosition({10, 59.5f, 10});
    w.Frame(2);
    EXPECT_EQ(w.game().balls_count, 5);
    EXPECT_EQ(w.engine.keys.GetInt("Balls"), 5);
    EXPECT_TRUE(Shown(thrower->ballReadyIndicator));
    w.Frame(3);
    // Three more frames in the same place must add nothing: one pickup pays once.
    EXPECT_EQ(w.game().balls_count, 5) << "picked up once";
}

}  // namespace
