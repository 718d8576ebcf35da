/*
 * Steps companions through a CreatureWorld frame by frame and checks how they follow, level up,
 * evolve, heal, die, are recalled and fight. Level, experience, hit points and battle flags live
 * in the shared game state, which the tests change directly and the companion acts on in its next
 * frames. Saved keys named after the kind hold its level and experience; a companion reads them as
 * it starts, so values it should begin with must be set before it is created. The melee fixture
 * adds a wild creature and recognises strikes by the change in hit points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CreatureWorld.h"
#include "engine/Camera.h"
#include "engine/CameraMatrices.h"
#include "engine/Transform.h"

namespace {

// keys refers into w.engine, so w has to be declared before it.
struct Companion : testing::Test {
    CreatureWorld w;
    SavedKeys& keys = w.engine.keys;

    // Leaves out objects already marked for destruction, which the scene may still find, so a form
    // just replaced or recalled is not counted.
    std::vector<GameObject*> Tagged(std::string_view tag) {
        std::vector<GameObject*> out;
        for (GameObject* o : w.engine.scene().FindGameObjectsWithTag(tag))
            if (!o->destroyPending()) out.push_back(o);
        return out;
    }
};

TEST_F(Companion, StartFillsMissingKeysAndTakesOverTheSession) {
    // Leftovers of an earlier session, which the new companion's start has to overwrite.
    w.game().nearPlayer = w.game().nearEnemy = true;
    w.game().companion_fighting = true;
    w.game().companion_hp = 3;
    CompanionAI& c = w.Companion(CreatureWorld::BareCompanion("Gobbun"), {0, 60, 0});
    EXPECT_EQ(keys.GetInt("Gobbun_lvl"), 1);
    EXPECT_EQ(keys.GetInt("Gobbun_exp"), 1);
    EXPECT_EQ(w.game().level, 1);
    EXPECT_EQ(w.game().companion_experience, 1.0f);
    EXPECT_EQ(w.game().companion_hp, 100);
    EXPECT_FALSE(w.game().nearPlayer || w.game().nearEnemy || w.game().companion_fighting);
    EXPECT_EQ(w.game().companion_object.get(), &c.gameObject());
    EXPECT_FALSE(c.currentEnemy);

    // With keys present their values are used instead of the default of 1, and the second
    // companion replaces the first one's level and experience in the game state.
    keys.SetInt("Wobbet_lvl", 12);
    keys.SetInt("Wobbet_exp", 57);
    w.Companion(CreatureWorld::BareCompanion("Wobbet"), {5, 60, 0});
    EXPECT_EQ(w.game().level, 12);
    EXPECT_EQ(w.game().companion_experience, 57.0f);
}

TEST_F(Companion, FollowsThePlayerAtThreeBlocksPerSecondAndStandsAtItsPlace) {
    CompanionAI& c = w.Companion(CreatureWorld::BareCompanion("Zibbit"), {0, 60, 0});
    // Near enough that it walks (farther it runs: CompanionKeepUpTest.cpp).
    w.player->transform().SetPosition({3, 60, -0.75f});
    // Progress is measured along x alone, so the walk has to run almost straight along x. The
    // player's z of -0.75 offsets the part of the companion's place that lies ahead of the player.
    const float x0 = c.transform().position().x;
    w.Seconds(1);
    EXPECT_NEAR(c.transform().position().x - x0, 3.0f, 0.1f);
    w.game().nearPlayer = true;
    w.Seconds(8);
    const glm::vec3 stand = c.transform().position();
    w.Seconds(1);
    // Compared exactly, so that even a slight trembling or creeping at its place fails.
    EXPECT_EQ(c.transform().position(), stand) << "it stands once at its place";
}

// Its place is beside the player and a little ahead, whichever way the player faces.
TEST_F(Companion, StandsBesideThePlayerWhicheverWayThePlayerFaces) {
    for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f, 45.0f}) {
        SCOPED_TRACE("facing " + std::to_string(int(yaw)));
        CompanionAI& c = w.Companion(CreatureWorld::BareCompanion("Zibbit"), {-3, 60, -3});
        w.player->transform().SetPosition({0, 60, 0});
        w.player->transform().localRotation = EulerDegrees(0, yaw, 0);
        w.game().nearPlayer = true;
        w.Seconds(4);
        const glm::vec3 forward = w.player->transform().forward();
        // The player's right on the ground: facing +z, (0, 0, 1), it is (1, 0, 0). Measuring the
        // offset along right and forward gives the same expected numbers for every yaw.
        const glm::vec3 right(forward.z, 0, -forward.x);
        const glm::vec3 off = c.transform().position() - w.player->transform().position();
        EXPECT_NEAR(glm::dot(off, right), CompanionAI::FOLLOW_SIDE, 0.35f);
        EXPECT_NEAR(glm::dot(off, forward), CompanionAI::FOLLOW_AHEAD, 0.35f);
        // Removed before the next yaw, with a frame for the destruction to take effect, so that
        // one companion at a time follows the player.
        w.engine.scene().Destroy(c.gameObject());
        w.Frame();
    }
}

// Fielded on the block the player points at, then following a course of
// walks, turns (one right round to face it) and stops, with the view level
// or tilted down: the companion's box on the screen gets off the crosshair
// within half a second and stays off it.
TEST_F(Companion, NeverCoversTheScreenCentreWhileFollowing) {
    w.Tops(59, 60);  // ground for the course
    GameObject* eye = nullptr;
    w.engine.scene().Build([&] {
        eye = &w.engine.scene().CreateObject("Main Camera", w.player);
        eye->SetTag("MainCamera");
        eye->transform().localPosition = {0, 1.5f, 0};
        eye->AddComponent<Camera>();
    });
    w.player->transform().SetPosition({0, 60, -40});
    // The pointed block: three ahead, where the bag puts a new companion.
    CompanionAI& c = w.Companion(CreatureWorld::BareCompanion("Zibbit"), {0, 60, -37});
    const glm::vec2 screen{1280, 720};
    constexpr double GRACE_SECONDS = 0.5;
    // The grace period in frames, since the check below counts consecutive covered frames.
    const int graceFrames = int(GRACE_SECONDS / CreatureWorld::DT);
    struct Leg {
        float seconds, speed, turnPerSecond, pitch;
    };
    // Speed is in blocks per second, pitch in degrees downwards. The legs of one second at 180 and
    // -180 degrees per second turn the player right round, which can bring a companion at its side
    // or back across the view.
    const Leg course[] = {
        {3, 0, 0, 20},   {3, 4, 0, 0},    {3, 4, 30, 0}, {2, 0, 0, 0},  {1, 0, 180, 0},
        {3, 0, 0, 10},   {3, 4, -30, 10}, {2, 6, 0, 25}, {3, 0, 45, 0}, {3, 2, -45, 15},
        {1, 0, -180, 0}, {3, 0, 0, 0},    {3, 4, 20, 0},
    };
    float yaw = 0;
    int run = 0, longest = 0, frames = 0;
    for (const Leg& leg : course) {
        for (int i = 0; i < int(leg.seconds / CreatureWorld::DT); ++i, ++frames) {
            // Yaw carries over from leg to leg, so each leg starts facing the way the last one
            // ended.
            yaw += leg.turnPerSecond * float(CreatureWorld::DT);
            Transform& body = w.player->transform();
            body.localRotation = EulerDegrees(0, yaw, 0);
            body.SetPosition(body.position() +
                             body.forward() * leg.speed * float(CreatureWorld::DT));
            eye->transform().localRotation = EulerDegrees(leg.pitch, 0, 0);
            // Near while inside the player's 5 x 3 x 5 area, as the player's trigger says.
            const glm::vec3 d = c.transform().position() - body.position();
            w.game().nearPlayer =
                std::abs(d.x) < 2.5f && std::abs(d.z) < 2.5f && std::abs(d.y - 0.9f) < 1.5f;
            w.Frame();
            const CameraView view = ComputeCameraView(*eye->GetComponent<Camera>(), screen);
            const glm::vec3 p = c.transform().position();
            // Starts inside out, so the first corner projected sets both ends of the rectangle.
            glm::vec2 lo(1e9f), hi(-1e9f);
            bool inFront = true;
            // The three bits of k choose the side on x, y and z: k = 5 gives (0.45, 0, 0.45). The
            // eight corners span a box 0.9 wide and 1 high standing on the companion's position.
            for (int k = 0; k < 8; ++k) {
                const glm::vec3 corner = p + glm::vec3(k & 1 ? 0.45f : -0.45f, k & 2 ? 1.0f : 0.0f,
                                                       k & 4 ? 0.45f : -0.45f);
                const auto s = WorldToScreen(view, corner);
                // One corner without a screen position makes the whole box count as not in front,
                // so that frame covers nothing and ends the run.
                if (!s) {
                    inFront = false;
                    break;
                }
                lo = glm::min(lo, *s), hi = glm::max(hi, *s);
            }
            const glm::vec2 centre = screen / 2.0f;
            const bool covers = inFront && centre.x >= lo.x && centre.x <= hi.x &&
                                centre.y >= lo.y && centre.y <= hi.y;
            run = covers ? run + 1 : 0;
            // Equality rather than greater-than reports a long run once, in the frame where it
            // passes the grace period, and not again in each frame after.
            if (run == graceFrames + 1)
                ADD_FAILURE() << "frame " << frames << ": the companion has covered the crosshair "
                              << GRACE_SECONDS << " s";
            longest = std::max(longest, run);
        }
    }
    EXPECT_LE(longest, graceFrames);
    const glm::vec3 off = c.transform().position() - w.player->transform().position();
    // A companion left far behind would keep off the crosshair too, so its distance is checked as
    // well.
    EXPECT_LT(glm::length(glm::vec2(off.x, off.z)), 6.0f) << "it kept up";
}

TEST_F(Companion, LevelUpAtAHundredKeepsTheRestAndLogsTheLevel) {
    keys.SetInt("Mirri_lvl", 4);
    keys.SetInt("Mirri_exp", 95);
    CompanionAI& c = w.Companion(CreatureWorld::BareCompanion("Mirri"), {0, 60, 0});
    w.game().companion_hp = 40;
    // 95 + 40 = 135 passes the hundred, and the level-up takes 99 of it, which leaves 36.
    w.game().companion_experience += 40;  // a kill of equal level
    w.Frame();
    EXPECT_FLOAT_EQ(w.game().companion_experience, 36.0f);
    EXPECT_EQ(w.game().companion_hp, 100);
    EXPECT_EQ(keys.GetInt("Mirri_lvl"), 5);
    EXPECT_EQ(w.game().level, 5);
    EXPECT_EQ(c.levelUps(), 1);
    bool logged = false;
    // The log line is the new level alone, as text.
    for (const auto& line : w.engine.log.ring()) logged |= line == "5";
    EXPECT_TRUE(logged);
    // The level's key is already written in the frame of the level-up, while the experience key
    // waits for the regular save, so it is read only after 20 more frames.
    w.Frame(20);
    EXPECT_EQ(keys.GetInt("Mirri_exp"), 36) << "saved every 20 frames";
}

TEST_F(Companion, AStoredLevelPastFiftyIsHeldAtFiftyAndNeverOverflows) {
    // 51 is the first value past the limit; 2147483647 is the largest int, where adding one level
    // would overflow.
    for (const int stored : {51, 2147483647}) {
        keys.SetInt("Leafro_lvl", stored);
        keys.SetInt("Leafro_exp", 2147483647);
        CompanionAI& c = w.Companion(CreatureWorld::BareCompanion("Leafro"), {0, 60, 0});
        EXPECT_EQ(w.game().level, 50) << stored;
        EXPECT_EQ(w.game().companion_experience, 100.0f) << stored;
        w.game().companion_experience = 250;
        // One frame more than the save interval, so a save falls within the wait and still leaves
        // the stored level alone.
        w.Frame(21);
        EXPECT_EQ(c.levelUps(), 0) << stored;
        EXPECT_EQ(keys.GetInt("Leafro_lvl"), stored) << "left as stored, read as 50";
        EXPECT_EQ(w.game().level, 50) << stored;
        w.engine.scene().Destroy(c.gameObject());
        // Dropped by hand, so the next pass begins with no companion on record.
        w.game().companion_object.reset();
        w.Frame();
    }
}

TEST_F(Companion, AtLevelFiftyExperienceIsHeldAndNoLevelUpHappens) {
    keys.SetInt("Drizzop_lvl", 50);
    keys.SetInt("Drizzop_exp", 100);
    CompanionAI& c = w.Companion(CreatureWorld::BareCompanion("Drizzop"), {0, 60, 0});
    // Far past the hundred that brings a level-up below fifty; here it is cut back to 100 instead.
    w.game().companion_experience = 250;
    w.Frame(21);
    EXPECT_EQ(w.game().companion_experience, 100.0f);
    EXPECT_EQ(keys.GetInt("Drizzop_lvl"), 50);
    EXPECT_EQ(c.levelUps(), 0);
}

TEST_F(Companion, ReachingLevelThreeEvolvesIntoTheNextFormAfterOneSecond) {
    keys.SetInt("Leafro_lvl", 2);
    // Both forms are of the kind Leafro and share its tag and keys, so the new form carries on
    // with the level reached. Only the name tells them apart.
    Template next = CreatureWorld::BareCompanion("Leafro", "Leafro Evolved");
    // At its place beside the player, so it stands still.
    w.player->transform().SetPosition(
        glm::vec3(3, 60, 4) - glm::vec3(CompanionAI::FOLLOW_SIDE, 0, CompanionAI::FOLLOW_AHEAD));
    CompanionAI& c = w.Companion(CreatureWorld::BareCompanion("Leafro", "", next), {3, 60, 4});
    w.game().nearPlayer = true;
    w.game().companion_experience = 100;
    w.Frame();
    const glm::vec3 at = c.transform().position();
    EXPECT_TRUE(c.level_up->activeSelf());
    // 0.9 s and then 0.2 s more lie on either side of the one-second delay. One tagged object both
    // times means that the new form replaces the old and never stands beside it.
    w.Seconds(0.9);
    ASSERT_EQ(Tagged("Leafro").size(), 1u);
    w.Seconds(0.2);
    auto forms = Tagged("Leafro");
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0]->name(), "Leafro Evolved");
    // Where the old form stood; the new one has taken its first steps since.
    EXPECT_LT(glm::length(forms[0]->transform().position() - at), 0.7f);
    w.Frame();
    EXPECT_EQ(w.game().companion_object.get(), forms[0]) << "the new form is the companion";
    EXPECT_EQ(w.game().level, 3);
}

// A form with a next one evolves on reaching level 3 or 6, and on no other
// level-up: from each start level one level up, then two seconds.
TEST(CompanionEvolution, EvolvesOnReachingLevelThreeOrSixOnly) {
    struct Case {
        int startLevel;
        bool evolves;
    } cases[] = {{1, false}, {2, true}, {3, false}, {4, false}, {5, true}, {6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startLevel);
        // A new world for each case, so neither keys nor forms carry over.
        CreatureWorld w;
        w.engine.keys.SetInt("Leafro_lvl", c.startLevel);
        Template next = CreatureWorld::BareCompanion("Leafro", "Leafro Evolved");
        w.Companion(CreatureWorld::BareCompanion("Leafro", "", next), {0, 60, 0});
        w.game().nearPlayer = true;
        // Just enough for one level-up, so the level reached is startLevel + 1: 2 becomes 3 and
        // evolves, 3 becomes 4 and does not.
        w.game().companion_experience = 100;
        w.Frame();
        EXPECT_EQ(w.game().level, c.startLevel + 1);
        w.Seconds(2);
        int forms = 0, evolved = 0;
        for (GameObject* o : w.engine.scene().FindGameObjectsWithTag("Leafro"))
            if (!o->destroyPending()) ++forms, evolved += o->name() == "Leafro Evolved";
        EXPECT_EQ(forms, 1);
        EXPECT_EQ(evolved, c.evolves ? 1 : 0);
    }
}

TEST_F(Companion, WithoutANextFormTheLevelUpEffectShowsFiveSeconds) {
    keys.SetInt("Leafro_lvl", 2);
    CompanionAI& c = w.Companion(CreatureWorld::BareCompanion("Leafro"), {0, 60, 0});
    w.game().nearPlayer = true;
    w.game().companion_experience = 100;
    // Level 2 to 3 would evolve if there were a next form. With none the effect stays on, and 4.9
    // s and 5.1 s lie on either side of its five seconds.
    w.Seconds(4.9);
    EXPECT_TRUE(c.level_up->activeSelf());
    w.Seconds(0.2);
    EXPECT_FALSE(c.level_up->activeSelf());
    EXPECT_EQ(Tagged("Leafro").size(), 1u);
}

TEST_F(Companion, TwoLevelUpsInARowSkipTheEvolution) {
    keys.SetInt("Zibbit_lvl", 2);
    Template next = CreatureWorld::BareCompanion("Zibbit", "Zibbit Evolved");
    w.Companion(CreatureWorld::BareCompanion("Zibbit", "", next), {0, 60, 0});
    w.game().nearPlayer = true;
    // Two level-ups one frame apart, from 2 to 3 and from 3 to 4. The level that decides is the
    // one at the end of the one-second delay, and by then 3 has been passed.
    w.game().companion_experience = 100;
    w.Frame();
    w.game().companion_experience = 100;
    w.Frame();
    EXPECT_EQ(keys.GetInt("Zibbit_lvl"), 4);
    w.Seconds(2);
    auto forms = Tagged("Zibbit");
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0]->name(), "Zibbit") << "both routines saw level 4";
}

TEST_F(Companion, RegeneratesTenEverySevenAndAHalfSecondsOutsideBattle) {
    w.Companion(CreatureWorld::BareCompanion("Zibbit"), {0, 60, 0});
    w.game().nearPlayer = true;
    w.game().companion_hp = 75;
    // Rounded rather than cut off, since the division may come out just below a whole number and
    // lose a frame.
    const int healFrames = int(std::lround(CompanionAI::HEAL_SECONDS / CreatureWorld::DT));
    // Waits for the first heal, wherever the timer stands, so that the cases below start right at
    // the beginning of a period. The limit keeps the loop from running for ever if no heal comes.
    int frames = 0;
    while (w.game().companion_hp == 75 && frames < healFrames + 50) w.Frame(), ++frames;
    ASSERT_EQ(w.game().companion_hp, 85);
    struct Case {
        int hp;
        bool fighting;
        int after;
    };
    // 95 is healed to 100 and not 105. The fighting case gets nothing when its period ends. Each
    // case runs exactly one period, so the next one starts in step with the timer again.
    for (const Case& k : {Case{95, false, 100}, Case{85, false, 95}, Case{50, true, 50}}) {
        w.game().companion_hp = k.hp;
        w.game().companion_fighting = k.fighting;
        w.Frame(healFrames - 1);
        EXPECT_EQ(w.game().companion_hp, k.hp) << "not before the next 7.5 s are up";
        w.Frame();
        EXPECT_EQ(w.game().companion_hp, k.after) << k.hp;
    }
}

TEST_F(Companion, DeathCostsEnergyMarksTheKindDeadAndKeepsItsKeys) {
    // 3 falls to 2, while 0 stays at 0 and does not go negative.
    for (int energy : {3, 0}) {
        keys.SetInt("Flarnet_lvl", 7);
        keys.SetInt("Flarnet_exp", 42);
        w.Companion(CreatureWorld::BareCompanion("Flarnet"), {0, 60, 0});
        w.game().Alive(CreatureWorld::Kind("Flarnet")) = true;
        // A second living kind, to show that the death marks only its own.
        w.game().Alive(CreatureWorld::Kind("Zibbit")) = true;
        w.game().energy_left = energy;
        w.game().companion_hp = 0;
        w.Frame();
        EXPECT_EQ(w.game().energy_left, std::max(energy - 1, 0));
        EXPECT_FALSE(w.game().companion_object);
        EXPECT_FALSE(w.game().Alive(CreatureWorld::Kind("Flarnet")));
        EXPECT_TRUE(w.game().Alive(CreatureWorld::Kind("Zibbit")));
        EXPECT_TRUE(Tagged("Flarnet").empty());
        EXPECT_EQ(keys.GetInt("Flarnet_lvl"), 7);
        EXPECT_EQ(keys.GetInt("Flarnet_exp"), 42);
    }
}

TEST_F(Companion, AThrownBallRecallsItWithoutOtherChanges) {
    w.Companion(CreatureWorld::BareCompanion("Mirri"), {0, 60, 0});
    w.game().Alive(CreatureWorld::Kind("Mirri")) = true;
    w.game().energy_left = 4;
    GameObject& ball = w.engine.scene().CreateObject("KaptoBall");
    ball.SetTag("KaptoBall");
    // Half a block above the companion's feet, so the ball's trigger overlaps its body.
    ball.transform().SetPosition({0, 60.5f, 0});
    ball.AddComponent<Collider>().isTrigger = true;
    w.Frame();
    EXPECT_FALSE(w.game().companion_object);
    EXPECT_TRUE(Tagged("Mirri").empty());
    // This is what sets a recall apart from a death: the kind stays alive and no energy is taken.
    EXPECT_TRUE(w.game().Alive(CreatureWorld::Kind("Mirri")));
    EXPECT_EQ(w.game().energy_left, 4);
}

// The companion in melee with a wild creature whose hit points the strikes lower.
struct CompanionMelee : Companion {
    CompanionAI* c = nullptr;
    AnimalAI* target = nullptr;
    std::vector<double> strikes;
    int lastHp = 0;
    // The two start half a block apart on x and z, within melee reach, so no approach delays the
    // first strike. lastHp has to match the target's HP, or the first frame of Run would count as
    // a strike.
    void SetUp() override {
        target = &w.Wild("Shadrel", {0, 60, 0}, 1);
        c = &w.Companion(CreatureWorld::BareCompanion("Zibbit"), {0.5f, 60, 0.5f});
        w.game().companion_hp = 100000;  // the creature strikes back
        target->HP = lastHp = 100000;
        c->SetEnemy(&target->gameObject());
    }
    // Runs the time rounded to whole frames and notes the moment of each drop in the target's HP.
    // The companion is refilled after each frame, so the creature's strikes never add up to its
    // death.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds / CreatureWorld::DT + 0.5); ++i) {
            w.Frame();
            w.game().companion_hp = 100000;
            if (target->HP != lastHp) strikes.push_back(w.Now());
            lastHp = target->HP;
        }
    }
};

TEST_F(CompanionMelee, StrikesEveryOneAndAHalfSecondsAfterAOneSecondWindUp) {
    const double start = w.Now();
    Run(4.6);
    // Strikes are due at 1.0, 2.5 and 4.0 s; the fourth, at 5.5 s, lies beyond the 4.6 s run.
    ASSERT_EQ(strikes.size(), 3u);
    for (size_t i = 0; i < strikes.size(); ++i)
        EXPECT_NEAR(strikes[i] - start, 1.0 + 1.5 * double(i), 0.05) << "strike " << i;
    // Level 1 against level 1: r in [2, 15).
    EXPECT_GE(100000 - target->HP, 6);
    // Three strikes of 2 to 14 take between 3 * 2 = 6 and 3 * 14 = 42.
    EXPECT_LE(100000 - target->HP, 42);
}

// Level 1 against level 1 every strike is the random draw itself: the
// companion's 2..14, the wild creature's 1..10. Over a few hundred strikes
// each side's smallest and largest are exactly those ends.
TEST_F(CompanionMelee, StrikesOfEqualLevelsSpanTheirWholeRanges) {
    constexpr double SECONDS = 360;  // about 240 strikes each way
    struct Side {
        const char* who;
        int lo, hi;
        // seenLo starts above any possible damage and seenHi below it, so the first strike sets
        // both.
        int seenLo = 1 << 30, seenHi = 0, count = 0;
    } sides[] = {{"companion", 2, 14}, {"wild", 1, 10}};
    // References into the array, so what note records is what the loop at the end checks.
    Side& companion = sides[0];
    Side& wild = sides[1];
    auto note = [](Side& side, int damage) {
        side.seenLo = std::min(side.seenLo, damage);
        side.seenHi = std::max(side.seenHi, damage);
        ++side.count;
    };
    constexpr int FULL = 100000;
    for (int i = 0; i < int(SECONDS / CreatureWorld::DT); ++i) {
        w.Frame();
        if (target->HP != lastHp) note(companion, lastHp - target->HP);
        if (w.game().companion_hp != FULL) note(wild, FULL - w.game().companion_hp);
        // Both sides are refilled after every frame, so each difference is the damage of that
        // frame alone and neither side dies during the run.
        target->HP = lastHp = FULL;
        w.game().companion_hp = FULL;
    }
    for (const Side& side : sides) {
        SCOPED_TRACE(side.who);
        // Guards the range checks: with few strikes the ends of a range might simply not have been
        // drawn.
        EXPECT_GT(side.count, 100);
        EXPECT_EQ(side.seenLo, side.lo);
        EXPECT_EQ(side.seenHi, side.hi);
    }
}

TEST_F(CompanionMelee, LeavingMeleeStopsTheAttack) {
    // Half of the one-second wind-up, so the attack is under way but has not struck yet.
    Run(0.5);
    w.game().nearEnemy = false;
    target->transform().SetPosition({30, 60, 0});  // out of reach: the companion approaches
    // Longer than the rest of the wind-up, so a strike still pending from before would show.
    Run(3);
    EXPECT_TRUE(strikes.empty());
    EXPECT_FALSE(c->attacking);
    EXPECT_GT(c->transform().position().x, 5.0f) << "walks to its target";
}

TEST_F(CompanionMelee, KillingTheTargetEndsTheFight) {
    keys.SetInt("Zibbit_exp", 1);
    target->HP = 0;
    lastHp = 0;
    w.Frame();
    EXPECT_FALSE(w.game().companion_fighting);
    EXPECT_FALSE(w.game().nearEnemy);
    // The companion started without a saved key and so with 1 point; a kill of equal level adds
    // 40.
    EXPECT_FLOAT_EQ(w.game().companion_experience, 41.0f);
}

}  // namespace
