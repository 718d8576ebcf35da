/*
 * Checks where, when and at what level the spawner puts wild creatures and ball pickups, and how
 * it keeps their number up around a moving player. Each test raises block columns to decide which
 * points are acceptable, marks the loading as ended where the first spawning is wanted, and then
 * steps time. Other tests call RespawnKind directly and need no waiting. Creatures carry the name
 * of the slot they were copied from, so the tests count by name as well as by tag. Objects marked
 * for destruction can still be found in the scene, so the counts leave them out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "CreatureWorld.h"
#include "creatures/BallThrower.h"
#include "creatures/SavedGameKey.h"
#include "generation/LoadState.h"

namespace {

// The spawner's slots hold bare creatures named by slot, so a test can
// tell which slot a copy came from.
struct Spawning : testing::Test {
    CreatureWorld w;
    Spawning() {
        for (size_t i = 0; i < w.spawner->vexlings.size(); ++i) {
            // A slot that no kind claims stays "Aero". A kind owns its slot and the one after it,
            // and the same pair at otherSlot if that is not negative: Brawlo, with 4 and 6, owns
            // slots 4 to 7.
            std::string tag = "Aero";
            for (const WildKind& k : WILD_KINDS)
                if (int(i) == k.slot || int(i) == k.slot + 1 ||
                    (k.otherSlot >= 0 && (int(i) == k.otherSlot || int(i) == k.otherSlot + 1)))
                    tag = std::string(k.tag);
            w.spawner->vexlings[i] = CreatureWorld::BareWild(tag, "slot" + std::to_string(i));
        }
        // The draws are around the player: here, the origin.
        w.player->transform().SetPosition({0, 200, 0});
        w.spawner->balls = {"Pickup", [](GameObject& o) {
                                o.SetTag("Pickup");
                                o.AddComponent<Balls>();
                            }};
    }
    // Wild creatures within the spawner's reach of the player.
    int Near() {
        int n = 0;
        // The distance is taken over x and z only. The player is placed at height 200, far above
        // the ground, and the height difference would put creatures right below it out of reach.
        const glm::vec3 at = w.player->transform().position();
        for (AnimalAI* ai : w.engine.scene().FindObjectsOfType<AnimalAI>()) {
            const glm::vec3 p = ai->transform().position();
            if (!ai->gameObject().destroyPending() &&
                glm::length(glm::vec2(p.x - at.x, p.z - at.z)) <= CreatureSpawner::KEEP_RADIUS)
                ++n;
        }
        return n;
    }
    std::map<std::string, int> ByName() {
        // Keyed by slot name, so the size of the map is the number of different slots in use, not
        // the number of creatures.
        std::map<std::string, int> names;
        for (auto& o : w.engine.scene().objects())
            if (!o->destroyPending() && o->GetComponent<AnimalAI>()) ++names[o->name()];
        return names;
    }
};

TEST_F(Spawning, PointsLieInTheSquareOnColumnsOfHeight51OrMore) {
    // Columns with x >= 0 top out at 51, the others at 50 (rejected).
    w.Tops(50);
    for (int x = 0; x <= 81; ++x)
        for (int z = -81; z <= 81; ++z) w.map->SetBlock(w.stone, x, 51, z);
    int accepted = 0;
    for (int i = 0; i < 400; ++i) {
        // DrawPoint makes a single draw and returns nothing if the column is too low. The raw draw
        // stays in lastDrawnPoint, so rejected points can be examined too.
        auto p = w.spawner->DrawPoint(CreatureSpawner::CREATURE_HALF_WIDTH);
        EXPECT_LE(std::abs(w.spawner->lastDrawnPoint.x), 80.0f);
        EXPECT_LE(std::abs(w.spawner->lastDrawnPoint.z), 80.0f);
        EXPECT_EQ(w.spawner->lastDrawnPoint.y, 100.0f);
        if (!p) {
            // The column is found by truncating toward zero: x = -0.7 falls on column 0, which is
            // high enough, while x = -1.2 falls on column -1 and is rejected.
            EXPECT_LE(int(w.spawner->lastDrawnPoint.x), -1) << "only the low half is rejected";
            continue;
        }
        ++accepted;
        EXPECT_GT(p->x, -1.0f) << "truncated toward zero onto a column of 51";
        // Blocks are centred on whole coordinates, so the top of the block at 51 is at 51.5.
        EXPECT_EQ(p->y, 51.5f);
        EXPECT_EQ(p->x, w.spawner->lastDrawnPoint.x) << "unrounded";
    }
    // Accepted draws have x between -1 and 80 out of -80 to 80, about 81 in 160. That makes some
    // 202 of 400, and the bounds leave wide room for chance.
    EXPECT_GT(accepted, 150);
    EXPECT_LT(accepted, 250);
    for (int i = 0; i < 200; ++i) {
        // Unlike DrawPoint this has to come back with a point although half the columns are too
        // low; value() throws on an empty result.
        glm::vec3 p = w.spawner->AcceptedPoint(CreatureSpawner::BALLS_HALF_WIDTH).value();
        EXPECT_LE(std::abs(p.x), 70.0f);
        EXPECT_LE(std::abs(p.z), 70.0f);
        EXPECT_EQ(p.y, 51.5f);
    }
}

TEST_F(Spawning, FirstSpawningWaitsTwentySecondsAndForTheLoadingToEnd) {
    w.Tops(60);
    // Longer than the twenty-second wait, so only the unfinished loading can be holding the
    // spawning back.
    w.Seconds(30);
    EXPECT_EQ(ByName().size(), 0u) << "loading has not ended";
    LoadState::In(w.engine.scene()).ended = true;
    w.Frame(2);
    // Every slot once, then the slots again in order until as many are kept
    // within reach of the player as the start square holds.
    auto names = ByName();
    // One name for each of the fourteen slots; copies from the top-up repeat names and add none.
    EXPECT_EQ(names.size(), 14u);
    int all = 0;
    for (auto& [name, n] : names) {
        EXPECT_GE(n, 1) << name << ": every slot";
        all += n;
    }
    EXPECT_EQ(Near(), CreatureSpawner::WILD_AROUND);
    // The surplus over fourteen is spread in slot order. With 16 creatures in all, slots 0 and 1
    // would have two each.
    for (int slot = 0; slot < all - 14; ++slot)
        EXPECT_EQ(names["slot" + std::to_string(slot)], 2) << "the top-up starts again at slot 0";
    EXPECT_EQ(w.Count("Pickup"), 3u);
    // Brawlo owns four slots and Nibbor at least two. The top-up may add to either, so these are
    // lower bounds.
    EXPECT_GE(w.Count("Brawlo"), 4u);
    EXPECT_GE(w.Count("Nibbor"), 2u);
    const int spawned = w.spawner->spawnedCount();
    w.Seconds(30);
    EXPECT_EQ(w.spawner->spawnedCount(), spawned)
        << "the first spawning happens once, and a player standing still gets no more";
}

TEST_F(Spawning, LoadedEarlySpawnsAtTwentySeconds) {
    w.Tops(60);
    // With the loading ended from the start, only the clock holds the spawning back; the two
    // waits, 19.9 and 20.1 seconds in total, enclose the twenty.
    LoadState::In(w.engine.scene()).ended = true;
    w.Seconds(19.9);
    EXPECT_EQ(ByName().size(), 0u);
    w.Seconds(0.2);
    EXPECT_EQ(ByName().size(), 14u);
}

// Without a companion out the wild levels follow the last kind unlocked
// along the chain, not the first kind's level.
TEST_F(Spawning, FirstSpawningLevelsFollowTheFieldedOrLastUnlockedKind) {
    struct Case {
        const char* what;
        int zibbit, flarnet;
        bool flarnetUnlocked;
        int companionOut;  // its level; 0: none out
        int min, max;
    } cases[] = {
        {"Zibbit alone", 1, 0, false, 0, 1, 3},
        {"Zibbit alone, higher", 30, 0, false, 0, 25, 34},
        {"Flarnet unlocked", 3, 40, true, 0, 35, 44},
        {"Flarnet locked, its level ignored", 3, 40, false, 0, 1, 5},
        {"a companion out", 1, 40, true, 20, 15, 24},
    };
    // The first spawning happens once in a world, so each case builds its own and borrows the slot
    // templates from the fixture. The level followed is the fielded companion's if there is one,
    // else that of the last unlocked kind: Flarnet at 40 gives 35 to 44 when unlocked, but when
    // locked Zibbit's 3 counts and gives 1 to 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreatureWorld fresh;
        fresh.player->transform().SetPosition({0, 200, 0});
        fresh.spawner->vexlings = w.spawner->vexlings;
        fresh.Tops(60);
        fresh.engine.keys.SetInt(std::string(COMPANION_KINDS[0].levelKey), c.zibbit);
        fresh.engine.keys.SetInt(std::string(COMPANION_KINDS[1].levelKey), c.flarnet);
        fresh.engine.keys.SetInt(std::string(COMPANION_KINDS[1].unlockKey), c.flarnetUnlocked);
        if (c.companionOut) fresh.StandInCompanion("Zibbit", {0, 200, 5}, c.companionOut);
        LoadState::In(fresh.engine.scene()).ended = true;
        fresh.Seconds(20.1);
        const auto creatures = fresh.engine.scene().FindObjectsOfType<AnimalAI>();
        // Without this an empty list would let the level checks below pass unseen.
        ASSERT_GE(creatures.size(), size_t(CreatureSpawner::WILD_AROUND));
        for (AnimalAI* ai : creatures) {
            EXPECT_GE(ai->random_lvl, c.min);
            EXPECT_LE(ai->random_lvl, c.max);
        }
    }
}

// A spawned creature's level is drawn from the whole band, both ends
// included: over many respawns the lowest and highest drawn are the band's.
TEST_F(Spawning, RespawnsDrawEveryLevelOfTheBandFromEndToEnd) {
    // The widest band here has ten levels. If they are equally likely, 200 draws miss a given one
    // with a chance of 0.9 to the power 200, below one in a billion, so exact ends can be
    // expected.
    constexpr int RESPAWNS = 200;
    struct Case {
        int followed, min, max;
    } cases[] = {{1, 1, 3}, {30, 25, 34}, {50, 45, 50}};
    w.Tops(60);
    std::set<const AnimalAI*> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.followed);
        w.engine.keys.SetInt(std::string(COMPANION_KINDS[0].levelKey), c.followed);
        for (int i = 0; i < RESPAWNS; ++i) w.spawner->RespawnKind(WILD_KINDS[0].tag);
        // The starting values lie outside the bands, so the first creature replaces both.
        int lo = 1 << 30, hi = 0, drawn = 0;
        for (AnimalAI* ai : w.engine.scene().FindObjectsOfType<AnimalAI>()) {
            // Creatures of earlier cases stay in the scene, so their addresses are not reused and
            // the pointer is enough to tell them apart.
            if (!seen.insert(ai).second) continue;  // spawned for an earlier case
            lo = std::min(lo, ai->random_lvl);
            hi = std::max(hi, ai->random_lvl);
            ++drawn;
        }
        EXPECT_GE(drawn, RESPAWNS);
        EXPECT_EQ(lo, c.min);
        EXPECT_EQ(hi, c.max);
    }
}

TEST(SpawnLevels, EveryCompanionLevelMeetsWildLevelsNearItsOwn) {
    for (int level = 1; level <= SavedRange::MAX_LEVEL; ++level) {
        const CreatureSpawner::LevelRange r = CreatureSpawner::SpawnLevels(level);
        EXPECT_GE(r.min, 1) << level;
        EXPECT_LE(r.max, SavedRange::MAX_LEVEL) << level;
        // The band need not contain the companion's own level, but may lie at most three levels
        // above or below it.
        EXPECT_LE(r.min, level + 3) << level;
        EXPECT_GE(r.max, level - 3) << level;
    }
}

TEST(SpawnLevels, RangesKeepTheTablesBands) {
    // Most bands are tried at both ends. The band changes between 7, which still draws 1 to 9, and
    // 8, which draws 7 to 14, so neighbouring bands may overlap.
    struct Case {
        int level, min, max;
    } cases[] = {
        {1, 1, 3},    {7, 1, 9},    {8, 7, 14},   {14, 7, 14},  {15, 15, 24},
        {24, 15, 24}, {25, 25, 34}, {34, 25, 34}, {35, 35, 44}, {44, 35, 44},
        {45, 45, 50}, {50, 45, 50}, {0, 1, 3},    {51, 45, 50},  // out of range: the nearest
                                                                 // level's band
    };
    for (const Case& c : cases) {
        const CreatureSpawner::LevelRange r = CreatureSpawner::SpawnLevels(c.level);
        EXPECT_EQ(r.min, c.min) << c.level;
        EXPECT_EQ(r.max, c.max) << c.level;
    }
}

TEST_F(Spawning, RespawnKeepsTheKindAndSpawnsNothingForOtherTags) {
    w.Tops(60);
    for (const WildKind& kind : WILD_KINDS) {
        size_t before = w.Count(kind.tag);
        w.spawner->RespawnKind(kind.tag);
        // Counted without stepping a frame: where a point is found, the creature is there when
        // RespawnKind returns.
        EXPECT_EQ(w.Count(kind.tag), before + 1) << kind.tag;
    }
    const size_t all = ByName().size();
    // A companion's tag, no tag, a tag that is no kind, and a wild tag in the wrong case.
    for (const char* tag : {"Zibbit", "", "Player", "brawlo"}) w.spawner->RespawnKind(tag);
    EXPECT_EQ(ByName().size(), all);
}

TEST_F(Spawning, RespawnRedrawsRejectedPointsForTheSameKind) {
    // Only the columns with x >= 40 are high enough: most draws are rejected.
    for (int x = 40; x <= 81; ++x)
        for (int z = -81; z <= 81; ++z) w.map->SetBlock(w.stone, x, 55, z);
    // About a quarter of the square is high enough, so a respawn that gave up after one rejected
    // draw would lose most of the twenty.
    for (int i = 0; i < 20; ++i) w.spawner->RespawnKind("Nibbor");
    w.Frame();
    EXPECT_EQ(w.Count("Nibbor"), 20u);
    for (AnimalAI* ai : w.engine.scene().FindObjectsOfType<AnimalAI>()) {
        EXPECT_GE(ai->transform().position().x, 40.0f);
        EXPECT_EQ(ai->transform().position().y, 55.5f);
        EXPECT_GE(ai->random_lvl, 1) << "no companion, Zibbit never played: 1 to 3";
        EXPECT_LE(ai->random_lvl, 3);
    }
}

TEST_F(Spawning, WithoutHighColumnsSpawnsWaitInsteadOfStallingTheFrame) {
    // A top of 50 is one below the lowest accepted height, so no draw can succeed.
    w.Tops(50);
    w.Frame();
    LoadState::In(w.engine.scene()).ended = true;
    w.Seconds(21);
    w.spawner->RespawnKind("Aero");
    EXPECT_EQ(ByName().size(), 0u);
    // The slots, the top-up to the number kept, the balls and the respawn.
    EXPECT_EQ(w.spawner->pendingCount(),
              size_t(CreatureSpawner::WILD_AROUND + CreatureSpawner::BALLS_AROUND + 1));
    // The island covers about one sixtieth of the square, so emptying the queue takes many draws;
    // the second that follows spreads them over its frames.
    w.Floor(52, 0, 19, 0, 19);  // a small high island in the square
    w.Seconds(1);
    EXPECT_EQ(w.spawner->pendingCount(), 0u);
    EXPECT_EQ(w.engine.scene().FindObjectsOfType<AnimalAI>().size(),
              size_t(CreatureSpawner::WILD_AROUND + 1));
    EXPECT_EQ(w.Count("Aero"), 2u + 1u) << "slots 0 and 1, and the respawn";
    EXPECT_EQ(w.Count("Pickup"), 3u);
    for (AnimalAI* ai : w.engine.scene().FindObjectsOfType<AnimalAI>()) {
        EXPECT_GE(ai->transform().position().x, 0.0f);
        EXPECT_LT(ai->transform().position().x, 20.0f);
        EXPECT_EQ(ai->transform().position().y, 52.5f);
    }
}

TEST_F(Spawning, BrawloRespawnsUseBothSlotsAboutEqually) {
    w.Tops(60);
    // With an even choice 200 are expected from each slot, with a standard deviation of 10. The
    // bound of 150 is five deviations away.
    for (int i = 0; i < 400; ++i) w.spawner->RespawnKind("Brawlo");
    auto names = ByName();
    EXPECT_EQ(names["slot4"] + names["slot6"], 400);
    EXPECT_GT(names["slot4"], 150);
    EXPECT_GT(names["slot6"], 150);
    EXPECT_EQ(names["slot5"] + names["slot7"], 0) << "odd slots are only used at first";
}

}  // namespace

namespace {

// After the first spawning the player goes 500 blocks east: the creatures
// and pickups come along, those left at the start go, but not one in a
// fight or the companion's target.
TEST_F(Spawning, CreaturesAndPickupsAreKeptAroundThePlayerWhereverItGoes) {
    w.Tops(60);
    constexpr float EAST = 500;
    // The destination needs high columns of its own, otherwise the spawns there would wait.
    w.Floor(60, int(EAST) - 90, int(EAST) + 90, -90, 90);
    LoadState::In(w.engine.scene()).ended = true;
    w.Seconds(21);
    // The exempted creatures are taken from this list by index, so it must not be short.
    ASSERT_GE(w.spawner->spawnedCount(), CreatureSpawner::WILD_AROUND);
    std::vector<AnimalAI*> start = w.engine.scene().FindObjectsOfType<AnimalAI>();
    // The two exemptions are kept apart: this one is only marked as fighting, the next is only the
    // companion's target.
    start[0]->fighting = true;
    CompanionAI& companion = w.StandInCompanion("Zibbit", {0, 61, 0}, 5);
    companion.SetEnemy(&start[1]->gameObject());

    w.player->transform().SetPosition({EAST, 200, 0});
    w.Seconds(2);
    int near = 0, left = 0;
    for (AnimalAI* ai : w.engine.scene().FindObjectsOfType<AnimalAI>()) {
        if (ai->gameObject().destroyPending()) continue;
        const glm::vec3 p = ai->transform().position();
        // Creatures are drawn in a square around the player, so the test uses the square's half
        // width and not the keeping radius.
        if (std::abs(p.x - EAST) <= CreatureSpawner::CREATURE_HALF_WIDTH &&
            std::abs(p.z) <= CreatureSpawner::CREATURE_HALF_WIDTH)
            ++near;
        else
            ++left;
    }
    EXPECT_EQ(near, CreatureSpawner::WILD_AROUND) << "the same number around the player";
    EXPECT_EQ(left, 2) << "only the one fighting and the companion's target stay behind";
    // Everything from the first spawning is removed except the two exempted, so removals plus two
    // give the starting count.
    EXPECT_EQ(w.spawner->removedCount() + 2, int(start.size()));
    int pickups = 0;
    for (Balls* b : w.engine.scene().FindObjectsOfType<Balls>())
        if (!b->gameObject().destroyPending()) {
            EXPECT_NEAR(b->transform().position().x, EAST, CreatureSpawner::BALLS_HALF_WIDTH);
            ++pickups;
        }
    EXPECT_EQ(pickups, CreatureSpawner::BALLS_AROUND);

    // Standing there, nothing more comes or goes.
    const int spawned = w.spawner->spawnedCount();
    w.Seconds(5);
    EXPECT_EQ(w.spawner->spawnedCount(), spawned);
}

// A camera on the player looking along +z: creatures appear only behind it
// (there is no fog in this world to hide them ahead).
TEST_F(Spawning, NoCreatureAppearsInFrontOfThePlayer) {
    w.Tops(60);
    w.engine.scene().Build([&] {
        // A child of the player at no offset, so the view starts from the player's own position at
        // z = 0.
        GameObject& eye = w.engine.scene().CreateObject("Main Camera", w.player);
        eye.SetTag("MainCamera");
    });
    LoadState::In(w.engine.scene()).ended = true;
    w.Seconds(21);
    for (int i = 0; i < 30; ++i) w.spawner->RespawnKind("Aero");
    w.Frame();
    const auto creatures = w.engine.scene().FindObjectsOfType<AnimalAI>();
    // The exact count shows that draws in front are made again elsewhere and not simply lost.
    ASSERT_EQ(creatures.size(), size_t(CreatureSpawner::WILD_AROUND + 30));
    for (AnimalAI* ai : creatures) EXPECT_LT(ai->transform().position().z, 0.0f);
}

}  // namespace
