#include <gtest/gtest.h>

#include <string>

#include "CreatureWorld.h"
#include "engine/Transform.h"

// A companion left behind catches up: it runs when far from its place, and
// is put down beside the player when too far away or when it stops getting
// closer.

namespace {

// A stone floor at height 59 (top 59.5) from x -60 to 60 and z -10 to 10; the
// player stands on it facing +z.
struct KeepUp : testing::Test {
    static constexpr float FEET = 59.5f;
    CreatureWorld w;
    KeepUp() { w.Floor(59, -60, 60, -10, 10); }

    CompanionAI& Zibbit(glm::vec3 at) {
        return w.Companion(CreatureWorld::BareCompanion("Zibbit"), at);
    }
    float FromPlayer(const CompanionAI& c) {
        const glm::vec3 d = c.transform().position() - w.player->transform().position();
        return glm::length(glm::vec2(d.x, d.z));
    }
};

TEST_F(KeepUp, WalksNearItsPlaceAndRunsWhenFarBehind) {
    struct Case {
        float playerX;
        float speed;
    } cases[] = {
        {3, CompanionAI::WALK_SPEED},  // its place 5.6 blocks off
        {20, CompanionAI::RUN_SPEED},  // 22.5 blocks off, still within reach
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("player at x " + std::to_string(c.playerX));
        CompanionAI& z = Zibbit({0, FEET, 0});
        w.player->transform().SetPosition({c.playerX, FEET, 0});
        const glm::vec3 from = z.transform().position();
        w.Seconds(0.5);  // short of its first stuck test
        EXPECT_NEAR(glm::distance(z.transform().position(), from), c.speed * 0.5f, 0.2f);
        EXPECT_EQ(z.placements(), 0);
        w.engine.scene().Destroy(z.gameObject());
        w.Frame();
    }
}

TEST_F(KeepUp, FarFromThePlayerItIsPutDownBesideItOnTheGround) {
    CompanionAI& z = Zibbit({-30, FEET, 0});
    w.player->transform().SetPosition({0, FEET, 0});
    w.Frame();
    EXPECT_EQ(z.placements(), 1);
    EXPECT_LE(FromPlayer(z), CompanionAI::FOLLOW_SIDE + 1);
    EXPECT_EQ(z.transform().position().y, FEET) << "on the floor's top";
    EXPECT_TRUE(z.level_up->activeSelf()) << "a short glow where it arrives";
    w.Seconds(CompanionAI::ARRIVAL_SECONDS + 0.1);
    EXPECT_FALSE(z.level_up->activeSelf());
    w.Seconds(3);
    EXPECT_EQ(z.placements(), 1) << "beside the player it follows on foot";
}

TEST_F(KeepUp, WithoutGroundBesideThePlayerItStaysAndFollows) {
    // The player hangs above the void past the floor's edge.
    CompanionAI& z = Zibbit({0, FEET, 0});
    w.player->transform().SetPosition({0, FEET, 40});
    const glm::vec3 from = z.transform().position();
    w.Seconds(0.5);
    EXPECT_EQ(z.placements(), 0);
    EXPECT_GT(z.transform().position().z, from.z + 1) << "it runs toward the player instead";
}

TEST_F(KeepUp, NoCloserForFiveSecondsItIsPutDownBesideThePlayer) {
    // The player stands on a pillar three blocks up; the companion (which
    // walks, never climbs, in this world) gets under its place and no closer.
    w.Floor(60, -2, 5, -2, 3);
    w.Floor(61, -2, 5, -2, 3);
    w.Floor(62, -2, 5, -2, 3);
    CompanionAI& z = Zibbit({-10, FEET, 0});
    w.player->transform().SetPosition({0, FEET + 3, 0});
    double seconds = 0;
    while (z.placements() == 0 && seconds < 10) {
        w.Frame();
        seconds += CreatureWorld::DT;
    }
    EXPECT_EQ(z.placements(), 1);
    // About 2.5 s to get under its place, then five seconds no closer.
    EXPECT_GT(seconds, CompanionAI::STALL_SECONDS);
    EXPECT_LT(seconds, CompanionAI::STALL_SECONDS + 4);
    EXPECT_EQ(z.transform().position().y, FEET + 3) << "up on the pillar beside the player";
}

TEST_F(KeepUp, FollowingAWalkingPlayerAtItsPaceItIsNotPutDown) {
    // Ten blocks behind all along: it keeps up, it is not stuck.
    CompanionAI& z = Zibbit({-50, FEET, 0});
    glm::vec3 at{-40, FEET, -2};
    for (int i = 0; i < int(8 / CreatureWorld::DT); ++i) {
        at.x += CompanionAI::RUN_SPEED * float(CreatureWorld::DT);
        w.player->transform().SetPosition(at);
        w.Frame();
    }
    EXPECT_EQ(z.placements(), 0);
}

// Walking toward its place it is tested once a game second: it hops unless
// it got on along both x and z; standing at its place it is never tested.
TEST_F(KeepUp, StuckTestEverySecondOfWalkingHopsUnlessBothXAndZMoved) {
    struct Case {
        const char* name;
        glm::vec3 toPlace;  // from the companion, walking speed, out of the player's view
        bool jumps;
    } cases[] = {
        {"along x only", {4, 0, 0}, true},
        {"along z only", {0, 0, 4}, true},
        {"diagonal", {3, 0, 3}, false},
        {"at its place", {0, 0, 0}, false},
    };
    const glm::vec3 start{0.5f, FEET, 0.5f};
    const glm::vec3 placeOffset = CompanionAI::FollowPlace({}, {0, 0, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompanionAI& z = Zibbit(start);
        w.player->transform().SetPosition(start + c.toPlace - placeOffset);
        z.stuckTestSeconds = 0;
        z.pos_x = 0;
        z.pos_z = 0;
        w.Seconds(0.5);
        EXPECT_EQ(z.jumpPressedTime, -100.0f) << "no test half a second in";
        w.Seconds(0.5);
        if (c.jumps) {
            EXPECT_NEAR(z.jumpPressedTime, w.Now() + 0.3, 1e-3);
        } else {
            EXPECT_EQ(z.jumpPressedTime, -100.0f);
        }
        EXPECT_NEAR(z.stuckTestSeconds, 0, 1e-3) << "tested after one second, or never";
        EXPECT_EQ(z.placements(), 0);
        w.engine.scene().Destroy(z.gameObject());
        w.Frame();
    }
}

TEST_F(KeepUp, RecallKeepsTheExperienceAndLetsGoOfItsTarget) {
    CompanionAI& z = Zibbit({0, FEET, 0});
    AnimalAI& wild = w.Wild("Aero", {4, FEET, 0});
    z.SetEnemy(&wild.gameObject());
    wild.fighting = true;
    w.game().companion_experience = 42;
    z.Recall();
    w.Frame();
    EXPECT_FALSE(w.game().companion_object);
    EXPECT_FALSE(w.game().companion_fighting);
    EXPECT_FALSE(wild.fighting) << "the next companion out is not its opponent";
    EXPECT_EQ(w.engine.keys.GetInt("Zibbit_exp"), 42);
    EXPECT_EQ(w.Count("Zibbit"), 0u);
}

}  // namespace
